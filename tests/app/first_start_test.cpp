// What a new user meets first: a fresh home filled with the shipped files,
// one plain line on the terminal when a send does not go out, --help and
// --version, and runs without a reachable display.
#include <sys/stat.h>

#include "tests/app/app_fixture.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST_F(AppTest, AnEmptyHomeGetsTheShippedFilesAndLogsRealReasons) {
  testsupport::TempDir empty(false);
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_HOME", QString::fromStdString(empty.Path() + "new/"));
  const Outcome o = RunCaptured({"SMST", "Bob", "hi"}, env);
  // Nothing is set up yet: no message could go out, so none is queued.
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_TRUE(o.out.empty()) << o.out;
  // The shipped language file came in whole, so the reason is a real text.
  std::string shipped;
  ASSERT_TRUE(platform::ReadWholeFile(testsupport::SourceDir() + "/data/language.csv", shipped));
  EXPECT_EQ(empty.Read("new/language.csv"), shipped);
  const std::string reason = "\"" + empty.Path() + "new/System.DB\" holds no settings (no record \"SYSTEM\"): start "
                             "velmira without parameters to set it up";
  EXPECT_NE(empty.Read("new/SESSION.LOG").find("Nothing queued: " + reason), std::string::npos)
      << empty.Read("new/SESSION.LOG");
  EXPECT_EQ(o.err, "velmira: not sent: " + reason + "; see " + empty.Path() + "new/SESSION.LOG\n");
}

TEST_F(AppTest, ARunThatDoesNotSendEverythingSaysWhyOnStandardError) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int language;  // 0 English, 1 German
    int exitCode;
    std::string err;  // the line before "; see ..."; empty: nothing printed
  } cases[] = {
      {"sent", {"SMST", "[SMS:+1]", "hi"}, 0, 0, ""},
      {"missing file", {"SMSR", "[SMS:+1]", "/nonexistent/tune.txt"}, 0, 2,
       "velmira: not sent: The file \"/nonexistent/tune.txt\" does not exist"},
      {"unknown list", {"SMST", ">nobody", "hi"}, 0, 2,
       "velmira: not sent: The contact list does not exist or has no members: \"nobody\""},
      {"unknown name, German", {"SMST", "Bob", "hi"}, 1, 255,
       "velmira: nicht gesendet: Empf\xC3\xA4nger nicht im Adressbuch gefunden: Bob (eine Nummer schreiben Sie "
       "als [SMS:+4412345])"},
  };
  for (const Case& c : cases) {
    TSystemConfig config;
    ASSERT_EQ(DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, config), DBResult::Done);
    config.Language = c.language;
    ASSERT_EQ(DBUpdateRecord(fDB->DBConfiguration, kSystemConfigKey, config), DBResult::Done);
    // Qt's warning about a missing XDG_RUNTIME_DIR is no news to the user either.
    QProcessEnvironment env = Environment();
    env.remove("XDG_RUNTIME_DIR");
    const Outcome o = RunCaptured(c.args, env);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.name;
    if (c.err.empty()) {
      EXPECT_EQ(o.err, "") << c.name;
    } else {
      EXPECT_EQ(o.err, c.err + "; " + (c.language ? "siehe " : "see ") + dir_->Path() + "SESSION.LOG\n") << c.name;
    }
  }
  // Refused by the gateway: the record's result text.
  SetGatewayReply({200, "-5"});
  const Outcome refused = RunCaptured({"SMST", "[SMS:+1]", "hi"}, Environment());
  EXPECT_EQ(refused.exitCode, 255);
  EXPECT_EQ(refused.err.rfind("velmira: ", 0), 0u) << refused.err;
  EXPECT_NE(refused.err.find("INVALID_USER_OR_PASSWORD"), std::string::npos) << refused.err;
  EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1);
}

TEST_F(AppTest, ALanguageFileFromBeforeTheTerminalLineStillGivesAWholeLine) {
  // A user's copy is never replaced, so it may lack the newer keys.
  dir_->Write("language.csv", "Key;English;Deutsch\r\nmsg->m024;Unknown:;Unbekannt:\r\n");
  const Outcome o = RunCaptured({"SMST", "Bob", "hi"}, Environment());
  EXPECT_EQ(o.exitCode, 255);
  EXPECT_EQ(o.err, "velmira: not sent: Unknown: Bob (write a number as [SMS:+4412345]); see " +
                       dir_->Path() + "SESSION.LOG\n");
  EXPECT_NE(dir_->Read("language.csv").find("msg->msgCmdNotSent;not sent\r\n"), std::string::npos);
}

TEST_F(AppTest, AHomeThatCannotBeMadeEndsTheRunWithCodeTwo) {
  dir_->Write("plain-file", "x");
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_HOME", QString::fromStdString(dir_->File("plain-file") + "/home"));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"SMST", "[SMS:+1]", "hi"}, {}}) {
    const Outcome o = RunCaptured(args, env);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err.rfind("velmira: cannot use the data folder " + dir_->File("plain-file") + "/home/: ", 0), 0u)
        << o.err;
  }
  EXPECT_TRUE(SendRequests().empty());
}

TEST_F(AppTest, HelpAndVersionAnswerAndTouchNoFile) {
  testsupport::TempDir base(false);
  const std::string home = base.Path() + "not-yet/";
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_HOME", QString::fromStdString(home));
  const Outcome help = RunCaptured({"--help"}, env);
  EXPECT_EQ(help.exitCode, 0);
  for (const std::string& part : {std::string("usage: velmira"), std::string("SMSWAP"),
                                  std::string("[SMS:+4412345]"), std::string("255"),
                                  "data folder: " + home, "session log: " + home + "SESSION.LOG"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
  const Outcome version = RunCaptured({"--version"}, env);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("velmira ", 0), 0u) << version.out;
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
  EXPECT_FALSE(Exists(home));
  EXPECT_TRUE(help.err.empty() && version.err.empty()) << help.err << version.err;
}

// An option with other arguments is a usage error: nothing is queued or sent.
TEST_F(AppTest, AnOptionWithOtherArgumentsSendsNothing) {
  AddContact("Anna", "+4912345");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help", "Anna", "please"},
                                               std::vector<std::string>{"--version", "[SMS:+1]", "hi", "there"},
                                               std::vector<std::string>{"--help", "x"}}) {
    const Outcome o = RunCaptured(args, Environment());
    EXPECT_EQ(o.exitCode, 2) << args[0];
    EXPECT_NE(o.err.find("takes no other arguments"), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(SendRequests().empty());
}

TEST_F(AppTest, NoReachableDisplayNeverAbortsASend) {
  // A display number nothing serves, and a Wayland socket that does not exist.
  struct Case {
    const char* name;
    const char* variable;
    const char* value;
  } cases[] = {{"stale DISPLAY", "DISPLAY", ":4242"},
               {"WAYLAND_DISPLAY without the plug-in", "WAYLAND_DISPLAY", "wayland-velmira-test"}};
  size_t sent = 0;
  for (const Case& c : cases) {
    QProcessEnvironment env = Environment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
      env.remove(name);
    env.insert(c.variable, c.value);
    const Outcome o = RunCaptured({"SMST", "[SMS:+1]", c.name}, env);
    EXPECT_EQ(o.exitCode, 0) << c.name << "\n" << o.err;
    EXPECT_EQ(o.err, "") << c.name;
    EXPECT_EQ(SendRequests().size(), ++sent) << c.name;
    EXPECT_NE(Log().find(std::string("No display can be reached, so this run shows no window: ") + c.variable +
                         "=" + c.value),
              std::string::npos)
        << c.name << "\n" << Log();

    // Started without parameters it has no window to show: a clear answer.
    const Outcome interactive = RunCaptured({}, env);
    EXPECT_EQ(interactive.exitCode, 2) << c.name;
    EXPECT_NE(interactive.err.find("velmira: no display: "), std::string::npos) << interactive.err;
  }
}

TEST_F(AppTest, AnInstalledProgramFindsItsDataInShareVelmira) {
  testsupport::TempDir prefix(false);
  // The install registers the program for the add-in: in a registry of the test's own.
  const testsupport::EnvSetting config("XDG_CONFIG_HOME", prefix.File("config").c_str());
  std::string out;
  ASSERT_EQ(testsupport::RunProgram({"cmake", "--install", testsupport::BuildDir(), "--prefix", prefix.Path()},
                                    "", &out),
            0)
      << out;
  std::string codec;
  EXPECT_EQ(testsupport::RunProgram({prefix.File("bin/velmira-codec"), "--version"}, "", &codec), 0);
  EXPECT_EQ(codec.rfind("velmira-codec ", 0), 0u) << codec;

  testsupport::TempDir home(false);
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_HOME", QString::fromStdString(home.Path()));
  const Outcome o = RunCaptured({"SMST", "Bob", "hi"}, env, prefix.File("bin/velmira"));
  EXPECT_EQ(o.exitCode, 2) << o.err;
  EXPECT_EQ(home.Read("language.csv"), prefix.Read("share/velmira-shipped/language.csv"));
  EXPECT_FALSE(home.Read("language.csv").empty());
  EXPECT_NE(o.err.find("System.DB\" holds no settings"), std::string::npos) << o.err;
}
