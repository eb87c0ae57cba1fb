// A run and its data folder: a folder or a file that another user could
// change is refused before anything is sent, the folder is found once at the
// start (a link changed later moves nothing of the run), and SIGTERM early
// in a start ends the run in order.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/app/app_fixture.h"

namespace {

// The interactive run at rest until its start is logged.
bool Started(const testsupport::TempDir& home) {
  return home.Read("SESSION.LOG").find("Application started") != std::string::npos;
}

}  // namespace

TEST_F(AppTest, AFolderOrStoreAnotherUserCouldChangeSendsNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give folders, links and files to another user";
  testsupport::TempDir base(false);
  const std::string home = dir_->Path();
  // The home in a group others share, with the mode given.
  auto sharedHome = [&](unsigned mode) {
    EXPECT_EQ(::chown(home.c_str(), 0, 12345), 0);
    EXPECT_EQ(::chmod(home.c_str(), mode), 0);
    return home;
  };
  struct Case {
    const char* what;
    std::function<std::string()> plant;  // gives VELMIRA_HOME
    int exitCode;
    std::string says;
  } cases[] = {
      {"a folder its group may change", [&] { return sharedHome(0770); }, 2,
       "may be changed by the other users of its group (mode 0770)"},
      {"a folder its group may add to", [&] { return sharedHome(0775); }, 2,
       "may be changed by the other users of its group (mode 0775)"},
      {"a link of another user's on the way",
       [&] {
         std::filesystem::remove(base.File("link"));
         EXPECT_EQ(::symlink(home.c_str(), base.File("link").c_str()), 0);
         EXPECT_EQ(::lchown(base.File("link").c_str(), 12345, 12345), 0);
         return base.File("link/");
       },
       2, "\"" + base.File("link") + "\" is a link that belongs to another user (uid 12345)"},
      {"a folder of another user's on the way",
       [&] {
         std::filesystem::remove_all(base.File("theirs"));
         EXPECT_EQ(::mkdir(base.File("theirs").c_str(), 0755), 0);
         EXPECT_EQ(::symlink(home.c_str(), base.File("theirs/velmira").c_str()), 0);
         EXPECT_EQ(::chown(base.File("theirs").c_str(), 12345, 12345), 0);
         return base.File("theirs/velmira/");
       },
       2, "\"" + base.File("theirs") + "\" belongs to another user (uid 12345)"},
      {"settings another user planted",
       [&] {
         EXPECT_EQ(::chown(dir_->File("System.DB").c_str(), 12345, 12345), 0);
         return home;
       },
       2, "\"" + dir_->File("System.DB") + "\" belongs to another user (uid 12345)"},
      {"services another user planted",
       [&] {
         EXPECT_EQ(::chown(dir_->File("Services.DB").c_str(), 12345, 12345), 0);
         return home;
       },
       2, "\"" + dir_->File("Services.DB") + "\" belongs to another user (uid 12345)"},
  };
  for (const Case& c : cases) {
    QProcessEnvironment env = Environment();
    env.insert("VELMIRA_HOME", QString::fromStdString(c.plant()));
    const Outcome o = RunCaptured({"SMST", "[SMS:+1]", c.what}, env);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.what << "\n" << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.what << "\n" << o.err;
    EXPECT_TRUE(SendRequests().empty()) << c.what;
    // Put right for the next case.
    for (const char* name : {"", "System.DB", "Services.DB"})
      EXPECT_EQ(::chown(dir_->File(name).c_str(), 0, 0), 0);
    EXPECT_EQ(::chmod(home.c_str(), 0700), 0);
  }
  // A folder its group may only read is the user's to change.
  EXPECT_EQ(::chmod(home.c_str(), 0750), 0);
  EXPECT_EQ(Run({"SMST", "[SMS:+1]", "readable"}), 0);
  EXPECT_EQ(SendRequests().size(), 1u);
}

TEST_F(AppTest, ARunKeepsTheDataFolderItsPathLedToAtTheStart) {
  testsupport::TempDir base(false), elsewhere(false);
  ASSERT_EQ(::symlink(dir_->Path().c_str(), base.File("home").c_str()), 0);
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_HOME", QString::fromStdString(base.File("home")));
  auto run = Start({}, env);
  ASSERT_TRUE(WaitFor([&] { return Started(*dir_); }));
  // The link now leads elsewhere: the run still ends in the folder it began in.
  ASSERT_EQ(::unlink(base.File("home").c_str()), 0);
  ASSERT_EQ(::symlink(elsewhere.Path().c_str(), base.File("home").c_str()), 0);
  ::kill(static_cast<pid_t>(run->processId()), SIGTERM);
  EXPECT_EQ(Finish(*run), 0);
  EXPECT_NE(Log().find("Application terminated"), std::string::npos) << Log();
  EXPECT_FALSE(platform::PathExists(elsewhere.File("SESSION.LOG")));
}

TEST_F(AppTest, SigtermEarlyInAStartEndsTheRunInOrder) {
  auto run = Start({}, Environment());
  // As soon as the run is under way, before its windows are made.
  for (int i = 0; i < 30000 && !Started(*dir_); ++i) QThread::usleep(1000);
  ASSERT_TRUE(Started(*dir_));
  ::kill(static_cast<pid_t>(run->processId()), SIGTERM);
  EXPECT_EQ(Finish(*run), 0);
  EXPECT_NE(Log().find("Application terminated"), std::string::npos) << Log();
}
