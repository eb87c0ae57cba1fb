// Starting the program and waiting for it: how its end maps to sent or
// failed, the time-out, and that the arguments arrive as they were given.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <QTimer>

#include "addin/process_wait.h"
#include "tests/addin/addin_fixture.h"

namespace {

using dorvane::ProcessOutcome;

TEST(ProcessWaitTest, OnlyANormalExitWithZeroCountsAsSentAndARunningProgramAsPending) {
  testsupport::TempDir dir(false);
  addintest::FakeProgram fake(dir);
  struct Case {
    const char* behaviour;
    int timeoutMs;
    ProcessOutcome::Kind kind;
    int result;
    const char* failure;  // the start of the log line, "" for none
  } cases[] = {
      {"exit 0", 60000, ProcessOutcome::kExited, 0, ""},
      {"exit 255", 60000, ProcessOutcome::kExited, 255, ""},
      {"exit 2", 60000, ProcessOutcome::kExited, 2, ""},
      {"crash", 60000, ProcessOutcome::kSignalled, -1, "Velmira ended by signal 11 : Call of "},
      {"exit 4", 60000, ProcessOutcome::kExited, 4, ""},
      {"sleep", 300, ProcessOutcome::kTimedOut, 4, "Velmira did not end within 300 ms; it was left running"},
  };
  for (const auto& c : cases) {
    fake.Behave(c.behaviour);
    const std::vector<std::string> args = {addintest::FakeProgramPath(), "SMST", "[SMS:1]", "hi"};
    const ProcessOutcome o = dorvane::StartProcessAndWait(args, c.timeoutMs);
    EXPECT_EQ(o.kind, c.kind) << c.behaviour;
    EXPECT_EQ(dorvane::ResultOf(o), c.result) << c.behaviour;
    const std::string failure = dorvane::FailureText(o, "velmira SMST [SMS:1] hi", c.timeoutMs);
    EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << c.behaviour << ": " << failure;
    if (o.kind == ProcessOutcome::kTimedOut) {
      // Left running to finish its own work, and reaped once it has ended.
      EXPECT_EQ(::kill(o.pid, 0), 0);
      EXPECT_EQ(dorvane::ReapAbandonedPrograms(), 1);
      ::kill(o.pid, SIGKILL);
      for (int i = 0; i < 500 && dorvane::ReapAbandonedPrograms() > 0; ++i) ::usleep(10000);
      EXPECT_EQ(dorvane::ReapAbandonedPrograms(), 0);
    }
  }
}

TEST(ProcessWaitTest, AMailClientThatQuitsEndsTheWaitAndLeavesTheProgram) {
  testsupport::TempDir dir(false);
  addintest::FakeProgram fake(dir);
  fake.Behave("await " + dir.File("go"));
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  const std::vector<std::string> args = {addintest::FakeProgramPath(), "SMST", "[SMS:1]", "hi"};
  const ProcessOutcome o = dorvane::StartProcessAndWait(args, 60000);
  EXPECT_EQ(o.kind, ProcessOutcome::kTimedOut);
  EXPECT_TRUE(o.interrupted);
  EXPECT_EQ(dorvane::ResultOf(o), dorvane::kResultPending);
  EXPECT_EQ(dorvane::FailureText(o, "velmira", 60000),
            "The wait for Velmira ended with the mail client; it was left running to finish its work : Call of velmira");
  EXPECT_EQ(dorvane::ReapAbandonedPrograms(), 1);
  dir.Write("go", "");
  for (int i = 0; i < 3000 && dorvane::ReapAbandonedPrograms() > 0; ++i) ::usleep(10000);
  EXPECT_EQ(dorvane::ReapAbandonedPrograms(), 0);
  // The mail client's quit ends every event loop until a main loop runs
  // again; this test's application lives on for the next test, so it runs
  // one, as a mail client that starts afresh would.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

TEST(ProcessWaitTest, AProgramThatCannotStartIsAFailureWithTheSystemsReason) {
  const std::vector<std::string> args = {"/nonexistent/velmira", "SMST", "[SMS:1]", "hi"};
  const ProcessOutcome o = dorvane::StartProcessAndWait(args, 1000);
  EXPECT_EQ(o.kind, ProcessOutcome::kStartFailed);
  EXPECT_EQ(dorvane::ResultOf(o), -1);
  EXPECT_EQ(dorvane::FailureText(o, "/nonexistent/velmira SMST [SMS:1] hi", 1000),
            "No such file or directory : Call of /nonexistent/velmira SMST [SMS:1] hi");
}

TEST(ProcessWaitTest, ArgumentsArriveWholeAndEventsFlowWhileWaiting) {
  testsupport::TempDir dir(false);
  addintest::FakeProgram fake(dir);
  // The program ends only once a timer of ours has run meanwhile.
  const std::string go = dir.File("go");
  fake.Behave("await " + go);
  bool timerFired = false;
  QTimer::singleShot(0, [&] {
    timerFired = true;
    dir.Write("go", "");
  });
  const std::vector<std::string> args = {addintest::FakeProgramPath(), "SMST", "Ann Lee", "a \"b\" 'c' $d; e\\f"};
  const ProcessOutcome o = dorvane::StartProcessAndWait(args, 60000);
  EXPECT_EQ(dorvane::ResultOf(o), 0);
  EXPECT_EQ(fake.Arguments(), (std::vector<std::string>{"SMST", "Ann Lee", "a \"b\" 'c' $d; e\\f"}));
  EXPECT_TRUE(timerFired);
}

}  // namespace
