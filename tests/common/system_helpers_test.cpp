// File, box and dialog wrappers, the operating-system questions and the
// choice of ApplicationDir.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <cstdlib>

#include "common/globals.h"
#include "common/system_helpers.h"
#include "platform/system_facts.h"
#include "platform/ui_services.h"
#include "tests/support/test_support.h"

TEST(SystemHelpers, Files) {
  testsupport::TempDir dir;
  dir.Write("a.txt", "12345");
  EXPECT_TRUE(FileFound(dir.File("a.txt")));
  EXPECT_FALSE(FileFound(""));
  EXPECT_FALSE(FileFound(dir.File("b.txt")));
  EXPECT_EQ(GetFileSizeOf(dir.File("a.txt")), 5);
  EXPECT_EQ(GetFileSizeOf(dir.File("*.txt")), 5);  // the first file that matches
  EXPECT_EQ(GetFileSizeOf(dir.File("b.txt")), 0);
  EXPECT_EQ(GetFileSizeOf(dir.Path()), 0);
}

TEST(SystemHelpers, BoxesAndDialogsGoThroughUiServices) {
  platform::RecordingUiServices ui;
  platform::SetUiServices(&ui);
  ui.boxAnswers = {platform::kIdOk, platform::kIdOk, platform::kIdNo};
  ui.fileAnswers = {"", "/chosen.txt", ""};

  ShowMsgBox(nullptr, "Cap", 0, "info");
  ShowMsgBox(nullptr, "Cap", 2, "warn");
  EXPECT_EQ(ShowMsgBoxEx(nullptr, "Q", platform::kBoxYesNo | platform::kBoxIconQuestion, "sure?", 2), platform::kIdNo);
  EXPECT_EQ(SelectOpenFile("Text|*.txt", "/default.txt"), "/default.txt");  // cancelled
  EXPECT_EQ(SelectOpenFile("Text|*.txt", "/default.txt"), "/chosen.txt");
  EXPECT_EQ(SelectSaveFile("Text|*.txt", "/out.txt", "txt", "Save as"), "/out.txt");
  platform::SetUiServices(nullptr);

  ASSERT_EQ(ui.calls.size(), 6u);
  EXPECT_EQ(ui.calls[0].flags, platform::kBoxOk | platform::kBoxIconInformation);
  EXPECT_EQ(ui.calls[1].flags, platform::kBoxOk | platform::kBoxIconWarning);
  EXPECT_EQ(ui.calls[2].flags, platform::kBoxYesNo | platform::kBoxIconQuestion);
  EXPECT_EQ(ui.calls[5].kind, "save");
  EXPECT_EQ(ui.calls[5].caption, "Save as");
  EXPECT_EQ(ui.calls[5].text, "Text|*.txt|/out.txt|txt");

  // The silent default answers the default button without showing anything.
  EXPECT_EQ(ShowMsgBoxEx(nullptr, "Q", platform::kBoxYesNo | platform::kBoxDefault2, "?", 0), platform::kIdNo);
}

TEST(SystemHelpers, OperatingSystemQuestions) {
  struct FakeFacts : platform::SystemFacts {
    std::string ComputerName() override { return "HOST"; }
    uint32_t VolumeId(const std::string&) override { return 7; }
    std::string OsVersion() override { return "Debian GNU/Linux 12"; }
  } facts;
  platform::SetSystemFacts(&facts);
  EXPECT_EQ(GetWindowsVersion(), "Debian GNU/Linux 12");
  platform::SetSystemFacts(nullptr);
  EXPECT_FALSE(GetWindowsVersion().empty());

  EXPECT_EQ(IsUserAdmin(), ::geteuid() == 0);
  EXPECT_EQ(GetAdminSuffix(), IsUserAdmin() ? " (with Admin privileges)" : "");
  EXPECT_EQ(GetProgramFilesDir(), "");
  EXPECT_EQ(GetDefaultBrowser(), "");

  struct ProxyCase { const char* env; std::string expected; };
  const ProxyCase proxies[] = {{nullptr, ""},
                               {"proxy.local:3128", "proxy.local:3128"},
                               {"http://proxy.local:8080/", "proxy.local:8080"},
                               {"http://user:pa%40ss@proxy.local:8080", "proxy.local:8080"}};  // no credentials
  const char* saved = std::getenv("http_proxy");
  std::string savedValue = saved ? saved : "";
  for (const ProxyCase& c : proxies) {
    unsetenv("HTTP_PROXY");
    if (c.env) setenv("http_proxy", c.env, 1); else unsetenv("http_proxy");
    EXPECT_EQ(GetProxyServer(), c.expected) << (c.env ? c.env : "unset");
  }
  if (saved) setenv("http_proxy", savedValue.c_str(), 1); else unsetenv("http_proxy");
}
