// The documented install, as a new user follows it: `cmake --install` into a
// prefix registers the installed program for the add-in; the installed
// program finds its shipped files; the add-in, registered with the installed
// host, fires a reminder through the installed program against the local
// gateway, and its lines land in the program's own log in the program's
// code page.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "addin/host/mailbox_file.h"
#include "addin/host/memory_model.h"
#include "addin/registration.h"
#include "addin/registry_value.h"
#include "tests/addin/addin_host_fixture.h"
#include "tests/app/app_fixture.h"

namespace {

class InstalledAddinTest : public AppTest {
 protected:
  // A run of an installed program as the user starts it: no VELMIRA_HOME,
  // a home and data folder of the user's own.
  Outcome RunInstalled(const std::string& program, const std::vector<std::string>& args) const {
    QProcessEnvironment env = Environment();
    env.remove("VELMIRA_HOME");
    env.remove("DESTDIR");
    env.insert("HOME", QString::fromStdString(root_.Path() + "home"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(root_.Path() + "data"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_.Path() + "config"));
    return RunCaptured(args, env, program);
  }
  // The same, started in a working folder of its own, as another user
  // (their own HOME, data folder and registry under user).
  Outcome RunAs(const std::string& user, const std::string& folder, const std::string& program,
                const std::vector<std::string>& args) const {
    QProcessEnvironment env = Environment();
    env.remove("VELMIRA_HOME");
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      env.insert(name, QString::fromStdString(root_.Path() + user + "/" + name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(folder));
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    p.start(QString::fromStdString(program), list);
    EXPECT_TRUE(p.waitForStarted(10000));
    Outcome o;
    o.exitCode = Finish(p);
    o.out = p.readAllStandardOutput().toStdString();
    o.err = p.readAllStandardError().toStdString();
    return o;
  }
  winreg::Registry RegistryOf(const std::string& user) const {
    return winreg::Registry(root_.Path() + user + "/XDG_CONFIG_HOME/velmira/registry.ini");
  }
  // A user's configured data folder (the local gateway) and a reminder to fire.
  void PrepareUser(const std::string& user, const std::string& number) {
    const std::string data = user + "/XDG_DATA_HOME/velmira/";
    ASSERT_TRUE(platform::MakeDirectories(root_.Path() + data, 0700));
    for (const char* db : {"System.DB", "Services.DB", "Address.DB", "ContactList.DB"})
      root_.Write(data + db, dir_->Read(db));
    root_.Write(user + "/mailbox.ini", "[Appointment 1]\r\nSubject=Call\r\nLocation=@SMS@ [SMS:" + number +
                                           "]\r\nBody=Ring back\r\n");
  }
  std::string Prefix() const { return root_.Path() + "prefix"; }
  std::string DataFolder() const { return root_.Path() + "data/velmira/"; }

  testsupport::TempDir root_{false};
};

TEST_F(InstalledAddinTest, AnInstallRegistersTheProgramAndAReminderSendsThroughIt) {
  // The user had registered a program elsewhere before.
  testsupport::EnvSetting config("XDG_CONFIG_HOME", (root_.Path() + "config").c_str());
  winreg::Registry registry(winreg::Registry::DefaultPath());
  const std::string key = winreg::JoinKey(winreg::kCurrentUser, dorvane::kProgramKey);
  ASSERT_TRUE(registry.Apply({{key, "Path", winreg::Value::String("/opt/old/velmira")}}));

  const Outcome install = RunInstalled(VELMIRA_CMAKE_COMMAND, {"--install", testsupport::BuildDir(), "--prefix", Prefix()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  const std::string program = Prefix() + "/bin/velmira";
  EXPECT_EQ(dorvane::ProgramPath(registry), program);
  EXPECT_NE(install.out.find("Registered " + program + " for the mail-client add-in"), std::string::npos)
      << install.out;
  EXPECT_NE(install.out.find("(it named /opt/old/velmira)"), std::string::npos) << install.out;
  for (const char* file : {"bin/velmira", "bin/velmira-codec", "bin/velmira-addin-host",
                           "lib/velmira/Velmira_Dorvane.so", "share/velmira-shipped/language.csv"})
    EXPECT_TRUE(platform::FileExists(Prefix() + "/" + file)) << file;

  const Outcome version = RunInstalled(program, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("velmira ", 0), 0u) << version.out;

  // The user's configuration (a Cyrillic character set, the local gateway)
  // in the data folder the installed program uses.
  Configure(ltInternet, kGateway, "", /*characterSet=*/6);
  ASSERT_TRUE(platform::MakeDirectories(DataFolder(), 0700));
  for (const char* db : {"System.DB", "Services.DB", "Address.DB", "ContactList.DB", "Messages.DB"})
    root_.Write(std::string("data/velmira/") + db, dir_->Read(db));

  const std::string host = Prefix() + "/bin/velmira-addin-host";
  const Outcome registered = RunInstalled(host, {"--register", Prefix() + "/lib/velmira/Velmira_Dorvane.so"});
  ASSERT_EQ(registered.exitCode, 0) << registered.err;
  root_.Write("mailbox.ini",
              "[Appointment 1]\r\nSubject=\xD0\x92\xD1\x81\xD1\x82\xD1\x80\xD0\xB5\xD1\x87\xD0\xB0\r\n"  // Встреча
              "Location=@SMS@ [SMS:+111]\r\nBody=Room 4 at 3\r\n");
  const Outcome fired =
      RunInstalled(host, {"--mailbox", root_.File("mailbox.ini"), "--fire-reminders", "--answer-boxes", "--quit"});
  ASSERT_EQ(fired.exitCode, 0) << fired.out << fired.err;

  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_NE(sends[0].find("to=%2B111"), std::string::npos) << sends[0];
  mailclient::MemoryStore store;
  ASSERT_TRUE(mailhost::LoadMailbox(root_.File("mailbox.ini"), store));
  const auto& sent = store.Folder(mailclient::kFolderSentMail).Records();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Value("Subject"), "@SMS@ sent");

  // One log, the program's: the add-in's lines (in code page 1251) around
  // the program's own, and the shipped files copied in beside it.
  const std::string log = root_.Read("data/velmira/SESSION.LOG");
  EXPECT_EQ(addintest::AddinLogLines(log),
            (std::vector<std::string>{"Outlook interface started", "Outlook menu added",
                                      "Outlook reminder detected : \xC2\xF1\xF2\xF0\xE5\xF7\xE0",
                                      "Outlook interface stopped"}))
      << log;
  EXPECT_NE(log.find(program + " SMST [SMS:+111] Room 4 at 3"), std::string::npos) << log;
  EXPECT_TRUE(platform::FileExists(DataFolder() + "language.csv"));
  EXPECT_FALSE(platform::PathExists(Prefix() + "/bin/SESSION.LOG"));
}

// The README's add-in commands as each user types them: from the build tree
// with a relative library path, and from a system-wide install by a user who
// did not install it. Each registration names the library whole and the
// program beside it; the host started anywhere loads it and sends.
TEST_F(InstalledAddinTest, EveryUserRegistersTheAddinAndItsProgramFromTheBuildTreeOrTheInstall) {
  Configure(ltInternet, kGateway);
  const std::string build = testsupport::BuildDir();
  const std::string source = testsupport::SourceDir();
  // The README's commands name the build folder relative to the source folder.
  const std::string relative = std::filesystem::relative(build, source).string();
  struct Case {
    const char* user;
    std::string folder, host, library, program, number;
  } cases[] = {
      {"builder", source, relative + "/addin/host/velmira-addin-host", relative + "/addin/Velmira_Dorvane.so",
       build + "/app/velmira", "+201"},
      {"colleague", root_.Path(), Prefix() + "/bin/velmira-addin-host",
       Prefix() + "/lib/velmira/Velmira_Dorvane.so", Prefix() + "/bin/velmira", "+202"},
  };
  const Outcome install = RunInstalled(VELMIRA_CMAKE_COMMAND, {"--install", build, "--prefix", Prefix()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    PrepareUser(c.user, c.number);
    const std::string host = c.host[0] == '/' ? c.host : c.folder + "/" + c.host;
    const Outcome registered = RunAs(c.user, c.folder, host, {"--register", c.library});
    ASSERT_EQ(registered.exitCode, 0) << registered.err;
    const std::string library = platform::AbsolutePath(c.library[0] == '/' ? c.library : c.folder + "/" + c.library);
    EXPECT_EQ(registered.out, "Registered " + library + "\n");
    const auto addins = mailhost::FindRegisteredAddins(RegistryOf(c.user));
    ASSERT_EQ(addins.size(), 1u);
    EXPECT_EQ(addins[0].libraryPath, library);
    EXPECT_EQ(dorvane::ProgramPath(RegistryOf(c.user)), platform::AbsolutePath(c.program));

    // From another folder: the mail client loads it and the reminder goes out.
    const Outcome fired = RunAs(c.user, "/", host,
                                {"--mailbox", root_.Path() + c.user + "/mailbox.ini", "--fire-reminders",
                                 "--answer-boxes", "--quit"});
    EXPECT_EQ(fired.exitCode, 0) << fired.out << fired.err;
    const auto sends = SendRequests();
    ASSERT_EQ(sends.size(), ++sent);
    EXPECT_NE(sends.back().find(std::string("to=%2B") + (c.number.c_str() + 1)), std::string::npos) << sends.back();
  }

  // An add-in that should load and cannot ends the mail client non-zero.
  const Outcome gone = RunAs("builder", "/", Prefix() + "/bin/velmira-addin-host", {"--quit"});
  EXPECT_EQ(gone.exitCode, 0) << gone.err;
  winreg::Registry registry = RegistryOf("builder");
  ASSERT_TRUE(registry.Apply({{std::string(comhost::kClassesKey) + "\\CLSID\\" + dorvane::kClsidConnect.ToString() + "\\InprocServer32",
                               winreg::kDefaultValueName, winreg::Value::String(root_.Path() + "moved.so")}}));
  const Outcome notLoaded = RunAs("builder", "/", Prefix() + "/bin/velmira-addin-host", {"--quit"});
  EXPECT_NE(notLoaded.exitCode, 0);
  EXPECT_NE(notLoaded.err.find("Add-in not loaded"), std::string::npos) << notLoaded.err;
}

}  // namespace
