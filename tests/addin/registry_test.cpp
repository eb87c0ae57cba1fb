// The registry stand-in: reading a value as the add-in does, the value
// formats of the file, and the add-in's registration entries.
#include <gtest/gtest.h>

#include "addin/host/addin_loader.h"
#include "addin/registration.h"
#include "addin/registry_value.h"
#include "tests/addin/addin_fixture.h"

namespace {

// A section line in the file's own format, CRLF included. Each value line appended to it lands
// under the key that dorvane::kProgramKey names, as the "string" case proves by reading its Path
// back.
const char kKey[] = "[HKEY_CURRENT_USER\\Software\\KZQ Software\\Velmira!]\r\n";

// Each case writes a registry file and reads "Path" under the current user as the add-in does.
// Only plain strings, quoted strings, hex(1) strings and dword numbers give a value. Binary,
// hex(2) and a malformed dword all read as kEmpty. A hex(1) string stops at its first NUL, so
// 2f,76,00,2f,77 reads as "/v". Key and value names match whatever their letter case.
TEST(RegistryValueTest, ReadsStringsUpToTheirFirstNulNumbersAndNothingElse) {
  struct Case {
    const char* name;
    std::string file;
    dorvane::RegistryRead::Kind kind;
    std::string text;
    // Defaults to 0, so text and empty cases leave it out, and the check on read.number then
    // expects zero for them.
    uint32_t number = 0;
  } cases[] = {
      {"no file", "", dorvane::RegistryRead::kEmpty, ""},
      {"no key", "[HKEY_CURRENT_USER\\Software\\Other]\r\nPath=/x\r\n", dorvane::RegistryRead::kEmpty, ""},
      {"no value", std::string(kKey) + "Other=/x\r\n", dorvane::RegistryRead::kEmpty, ""},
      {"string", std::string(kKey) + "Path=/opt/velmira/velmira\r\n", dorvane::RegistryRead::kText,
       "/opt/velmira/velmira"},
      {"quoted string with blanks", std::string(kKey) + "Path=\"/opt/my velmira/velmira\"\r\n",
       dorvane::RegistryRead::kText, "/opt/my velmira/velmira"},
      {"names without case", "[hkey_current_user\\software\\kzq software\\VELMIRA!]\r\npath=/v\r\n",
       dorvane::RegistryRead::kText, "/v"},
      {"number", std::string(kKey) + "Path=dword:0000002a\r\n", dorvane::RegistryRead::kNumber, "", 42},
      {"binary", std::string(kKey) + "Path=hex:2f,76\r\n", dorvane::RegistryRead::kEmpty, ""},
      {"expandable string", std::string(kKey) + "Path=hex(2):2f,76,00\r\n", dorvane::RegistryRead::kEmpty, ""},
      {"malformed number", std::string(kKey) + "Path=dword:xyz\r\n", dorvane::RegistryRead::kEmpty, ""},
      {"NUL inside", std::string(kKey) + "Path=hex(1):2f,76,00,2f,77\r\n", dorvane::RegistryRead::kText, "/v"},
      {"no NUL", std::string(kKey) + "Path=hex(1):2f,76\r\n", dorvane::RegistryRead::kText, "/v"},
      {"empty string", std::string(kKey) + "Path=\r\n", dorvane::RegistryRead::kText, ""},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case keeps one case's file out of the next. The "no file" case
    // writes nothing, so the registry names a file that is absent and the read is kEmpty.
    testsupport::TempDir dir(false);
    if (!c.file.empty()) dir.Write("registry.ini", c.file);
    const winreg::Registry registry(dir.File("registry.ini"));
    // For the "number" case, dword:0000002a is hexadecimal, so the expected number is 42.
    const auto read = dorvane::GetRegistryValue(registry, winreg::kCurrentUser, dorvane::kProgramKey, "Path");
    EXPECT_EQ(read.kind, c.kind) << c.name;
    EXPECT_EQ(read.text, c.text) << c.name;
    EXPECT_EQ(read.number, c.number) << c.name;
  }
}

// Each value is written and queried back under its own name. The strings are chosen to look like
// the file's own syntax: a leading blank, quotes, "dword:", "hex:", CRLF and an embedded NUL. Each
// one must still return as a string with the same bytes. On a mismatch, the message shows the
// stored form through EncodeValue.
TEST(RegistryValueTest, EveryValueReadsBackAsWritten) {
  const winreg::Value values[] = {
      winreg::Value::String("/usr/bin/velmira"),
      winreg::Value::String(""),
      winreg::Value::String(" leading blank"),
      winreg::Value::String("\"quoted\""),
      winreg::Value::String("dword:00000001"),
      winreg::Value::String("hex:01"),
      winreg::Value::String("two\r\nlines"),
      winreg::Value::String(std::string("nul\0inside", 10)),
      winreg::Value::Dword(0),
      winreg::Value::Dword(0xFFFFFFFF),
      {winreg::kBinary, std::string("\x00\x01\xff", 3)},
      {winreg::kQword, std::string(8, '\x07')},
  };
  testsupport::TempDir dir(false);
  winreg::Registry registry(dir.File("registry.ini"));
  int n = 0;
  for (const auto& value : values) {
    const std::string name = "v" + std::to_string(n++);
    // Apply takes a list of key, name and value entries and reports success for the whole list.
    ASSERT_TRUE(registry.Apply({{"HKEY_CURRENT_USER\\Test", name, value}})) << name;
    const auto back = registry.Query("HKEY_CURRENT_USER\\Test", name);
    ASSERT_TRUE(back.has_value()) << name;
    EXPECT_EQ(*back, value) << name << " stored as " << winreg::EncodeValue(value);
  }
  // A name that would break the file is refused, and nothing of that call is written.
  EXPECT_FALSE(registry.Apply({{"HKEY_CURRENT_USER\\Test", "ok", winreg::Value::String("x")},
                               {"HKEY_CURRENT_USER\\Test", "bad=name", winreg::Value::String("y")}}));
  // Apply is all or nothing. "ok" sits in the same call as the refused "bad=name", so it must be
  // absent afterwards.
  EXPECT_FALSE(registry.Query("HKEY_CURRENT_USER\\Test", "ok").has_value());
}

// Registering twice leaves one entry that FindRegisteredAddins reports. Its loadBehavior of 3
// counts as loading at startup. Unregistering removes the ProgID and CLSID keys under the user's
// Classes. It leaves the program path that config.SetProgramPath wrote.
TEST(RegistrationTest, RegisteringWritesTheEntriesTheMailClientLoadsByAndUnregisteringRemovesOnlyThem) {
  addintest::ConfigHome config;
  config.SetProgramPath("/opt/velmira/velmira");
  winreg::Registry registry = config.Registry();
  ASSERT_TRUE(dorvane::RegisterAddin(registry, "/opt/velmira/Velmira_Dorvane.so"));
  ASSERT_TRUE(dorvane::RegisterAddin(registry, "/opt/velmira/Velmira_Dorvane.so"));  // again: no duplicates

  const auto addins = mailhost::FindRegisteredAddins(registry);
  ASSERT_EQ(addins.size(), 1u);
  EXPECT_EQ(addins[0].progId, "Dorvane.Connect");
  EXPECT_EQ(addins[0].friendlyName, "KZQ Outlook Interface for Velmira");
  EXPECT_EQ(addins[0].description, "Outlook interface to send SMS through the KZQ Velmira application");
  EXPECT_EQ(addins[0].loadBehavior, 3u);
  EXPECT_TRUE(addins[0].LoadsAtStartup());
  EXPECT_EQ(addins[0].clsid, dorvane::kClsidConnect.ToString());
  EXPECT_EQ(addins[0].libraryPath, "/opt/velmira/Velmira_Dorvane.so");

  ASSERT_TRUE(dorvane::UnregisterAddin(registry));
  EXPECT_TRUE(mailhost::FindRegisteredAddins(registry).empty());
  EXPECT_FALSE(registry.KeyExists("HKEY_CURRENT_USER\\Software\\Classes\\Dorvane.Connect"));
  EXPECT_FALSE(registry.KeyExists("HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\" +
                                  dorvane::kClsidConnect.ToString()));
  // The install step's entry stays.
  EXPECT_EQ(dorvane::ProgramPath(registry), "/opt/velmira/velmira");
}

// The setting is in seconds and the result in milliseconds, so 30 gives 30000. An unset value and
// 0 both fall back to 600000, which is ten minutes.
TEST(RegistrationTest, TheWaitTimeOutIsASettingWithTenMinutesByDefault) {
  addintest::ConfigHome config;
  EXPECT_EQ(dorvane::WaitTimeoutMs(config.Registry()), 600000);
  config.SetWaitTimeoutSeconds(30);
  EXPECT_EQ(dorvane::WaitTimeoutMs(config.Registry()), 30000);
  config.SetWaitTimeoutSeconds(0);  // none: the default
  EXPECT_EQ(dorvane::WaitTimeoutMs(config.Registry()), 600000);
}

}  // namespace
