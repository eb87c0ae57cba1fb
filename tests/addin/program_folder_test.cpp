// The add-in and the program find the same data folder and the same code
// page: one rule each, in the platform core, and the add-in's lines land in
// the program's own session log in the program's code page.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "addin/addin_services.h"
#include "addin/session_log_writer.h"
#include "common/application_dir.h"
#include "common/globals.h"
#include "common/settings.h"
#include "platform/core/data_folder.h"
#include "platform/core/file_util.h"
#include "storage/databases.h"
#include "tests/addin/addin_fixture.h"
#include "tests/support/database_home.h"

namespace {

using testsupport::EnvSetting;

std::string PasswordHome() {
  const passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

TEST(ProgramFolderTest, TheAddinAndTheProgramChooseTheSameFolderFromTheEnvironment) {
  const std::string fromPasswd = PasswordHome() + (PasswordHome().back() == '/' ? "" : "/") + ".local/share/velmira/";
  struct Case {
    const char* velmiraHome;
    const char* xdgDataHome;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/data/v", "/xdg", "/home/u", "/data/v/"},
      {"/data/v/", nullptr, "/home/u", "/data/v/"},
      {"", "/xdg", "/home/u", "/xdg/velmira/"},
      {nullptr, "/xdg/", "/home/u", "/xdg/velmira/"},
      {nullptr, "", "/home/u", "/home/u/.local/share/velmira/"},
      {nullptr, nullptr, "/home/u/", "/home/u/.local/share/velmira/"},
      // Without HOME: the user's home from the password database, never a
      // shared folder such as /tmp.
      {nullptr, nullptr, nullptr, fromPasswd},
      {nullptr, nullptr, "", fromPasswd},
  };
  for (const Case& c : cases) {
    EnvSetting velmira("VELMIRA_HOME", c.velmiraHome);
    EnvSetting xdg("XDG_DATA_HOME", c.xdgDataHome);
    EnvSetting home("HOME", c.home);
    EXPECT_EQ(platform::ProgramDataFolder(), c.expected) << c.expected;
    EXPECT_EQ(ChooseApplicationDir(), c.expected) << c.expected;
    EXPECT_EQ(dorvane::ProgramHome(), c.expected) << c.expected;
  }
}

TEST(ProgramFolderTest, TheAddinTakesTheProgramsCodePage) {
  testsupport::TempDir home;  // $VELMIRA_HOME, ApplicationDir
  testsupport::OpenFreshDatabases();
  struct Case {
    const char* ansiCodePage;  // null: no setting
    int characterSet;
    int expected;
  } cases[] = {
      {nullptr, 0, 1252}, {nullptr, 6, 1251}, {nullptr, 5, 1257}, {nullptr, 10, 1254}, {nullptr, 11, 1252},
      {"1250", 6, 1250},  {"1249", 6, 1251},  {"abc", 8, 1253},   {"", 7, 1256},
  };
  for (const Case& c : cases) {
    std::remove(home.File("velmira.ini").c_str());
    if (c.ansiCodePage) {
      ASSERT_TRUE(WriteSetting("AnsiCodePage", c.ansiCodePage));
    }
    TSystemConfig config;
    config.ID = kSystemConfigKey;
    config.CharacterSet = c.characterSet;
    if (DBKeyExists(fDB->DBConfiguration, kSystemConfigKey))
      ASSERT_EQ(DBUpdateRecord(fDB->DBConfiguration, kSystemConfigKey, config), DBResult::Done);
    else
      ASSERT_EQ(DBAddRecord(fDB->DBConfiguration, config), DBResult::Done);
    TSystemConfig stored;
    ASSERT_EQ(DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, stored), DBResult::Done);
    EXPECT_EQ(ConfiguredAnsiCodePage(stored.CharacterSet), c.expected) << c.characterSet;
    EXPECT_EQ(dorvane::ProgramCodePage(home.Path()), c.expected) << c.characterSet;
  }
  testsupport::CloseFreshDatabases();
}

// The add-in as a user meets it: the program installed in a folder the user
// may write (~/.local/bin), no VELMIRA_HOME.
class AddinLogPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.Write("velmira", "#!/bin/sh\n");
    config_.SetProgramPath(program_.File("velmira"));
  }
  std::string DataFolder() const { return data_.Path() + "velmira/"; }
  void WriteLine(const std::string& text) {
    dorvane::AddinServices services("", nullptr, nullptr);
    services.WriteSessionLog(text, false);
  }

  testsupport::TempDir program_{false}, data_{false};
  addintest::ConfigHome config_;
  EnvSetting noHome_{"VELMIRA_HOME", nullptr};
  EnvSetting xdg_{"XDG_DATA_HOME", data_.Path().c_str()};
};

TEST_F(AddinLogPlaceTest, LinesGoToTheProgramsLogNeverBesideTheProgram) {
  ASSERT_TRUE(platform::MakeDirectories(DataFolder(), 0700));
  // The program's configuration: Cyrillic.
  data_.Write("velmira/System.DB",
              "[Index]\r\nSYSTEM=#\r\n[Defaults]\r\n_Entries=1\r\n[SYSTEM]\r\nCharacterSet=6\r\n");
  WriteLine("Outlook reminder detected : \xD0\x92\xD1\x81\xD1\x82\xD1\x80\xD0\xB5\xD1\x87\xD0\xB0");  // Встреча
  EXPECT_FALSE(platform::PathExists(program_.File("SESSION.LOG")));
  const std::string log = data_.Read("velmira/SESSION.LOG");
  EXPECT_NE(log.find("]  Outlook reminder detected : \xC2\xF1\xF2\xF0\xE5\xF7\xE0\r\n"), std::string::npos) << log;
}

TEST_F(AddinLogPlaceTest, AFolderThatIsNotTheUsersOwnGetsNoLine) {
  ASSERT_TRUE(platform::MakeDirectories(DataFolder(), 0700));
  data_.Write("velmira/SESSION.LOG", "planted\r\n");
  ASSERT_EQ(::chmod(DataFolder().c_str(), 0777), 0);  // anyone may plant or swap files there
  WriteLine("a line");
  EXPECT_EQ(data_.Read("velmira/SESSION.LOG"), "planted\r\n");
  if (::geteuid() == 0) {  // a folder another user made
    ASSERT_EQ(::chmod(DataFolder().c_str(), 0700), 0);
    ASSERT_EQ(::chown(DataFolder().c_str(), 65534, 65534), 0);
    WriteLine("a line");
    EXPECT_EQ(data_.Read("velmira/SESSION.LOG"), "planted\r\n");
    ASSERT_EQ(::chown(DataFolder().c_str(), 0, 0), 0);
  }
  // The user's own private folder gets its line.
  ASSERT_EQ(::chmod(DataFolder().c_str(), 0700), 0);
  WriteLine("a line");
  EXPECT_NE(data_.Read("velmira/SESSION.LOG").find("]  a line\r\n"), std::string::npos);
}

}  // namespace
