// Several runs over one store: a later run hands its records to the sending
// run, a run that dies mid-send strands nothing and sends nothing twice.
#include <signal.h>
#include <sys/stat.h>

#include "tests/app/app_fixture.h"

namespace {

std::string RecipientOf(const std::string& requestLine) {
  const size_t at = requestLine.find("to=");
  return requestLine.substr(at + 3, requestLine.find('&', at) - at - 3);
}

}  // namespace

TEST_F(AppTest, ALaterRunWaitsForTheOutcomeOfItsOwnRecords) {
  // The gateway holds its answers to the first run until the later run has
  // queued and waits; then it accepts both, or refuses both (a later run
  // that said "sent" here would have reported a failed message as sent).
  struct Case {
    const char* reply;
    int exitCode;
    int state;
  } cases[] = {{"ID=4711", 0, msSent}, {"-5", 255, msFailed}};
  size_t records = 0;
  for (const Case& c : cases) {
    testpeers::HttpReply held{200, c.reply};
    held.gate = std::make_shared<std::atomic<bool>>(false);
    SetGatewayReply(held);
    const size_t sent = SendRequests().size();
    auto first = Start({"SMST", "[SMS:+1]", "first"}, Environment());
    ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == sent + 1; }));
    auto later = Start({"SMST", "[SMS:+2]", "second"}, Environment());
    ASSERT_TRUE(WaitFor([&] { return Messages().size() == records + 2; }));
    // Queued, and still waiting: it says nothing before its record is filed.
    EXPECT_FALSE(later->waitForFinished(700)) << c.reply;
    EXPECT_NE(Log().find("this run waits for the outcome of its messages"), std::string::npos) << Log();
    *held.gate = true;
    EXPECT_EQ(Finish(*later), c.exitCode) << c.reply;
    EXPECT_EQ(Finish(*first), c.exitCode) << c.reply;
    if (c.exitCode != 0) {
      const std::string err = later->readAllStandardError().toStdString();
      EXPECT_NE(err.find("INVALID_USER_OR_PASSWORD"), std::string::npos) << err;
    }
    const auto sends = SendRequests();
    ASSERT_EQ(sends.size(), sent + 2);
    EXPECT_EQ(RecipientOf(sends.back()), "%2B2");
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), records + 2);
    for (size_t i = records; i < messages.size(); ++i) EXPECT_EQ(messages[i].Sent, c.state) << c.reply;
    records = messages.size();
  }
  EXPECT_NE(Log().find("New instance started with command line parameters =>"), std::string::npos) << Log();
}

TEST_F(AppTest, ALaterRunWhoseWaitRunsOutSaysItsMessageIsStillQueued) {
  dir_->Write("velmira.ini", "[Settings]\r\nOutcomeWaitSeconds=1\r\n");
  testpeers::HttpReply held{200, "ID=4711"};
  held.gate = std::make_shared<std::atomic<bool>>(false);
  SetGatewayReply(held);
  auto first = Start({"SMST", "[SMS:+1]", "first"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == 1; }));
  const Outcome later = RunCaptured({"SMST", "[SMS:+2]", "second"}, Environment());
  EXPECT_EQ(later.exitCode, 4);
  EXPECT_EQ(later.err.rfind("velmira: queued, not sent yet: it still waits in the Outbox", 0), 0u) << later.err;
  // It was never sent twice: the first run sends it once the gateway answers.
  *held.gate = true;
  EXPECT_EQ(Finish(*first), 0);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) EXPECT_EQ(m.Sent, msSent) << m.ID;
  EXPECT_EQ(SendRequests().size(), 2u);
}

TEST_F(AppTest, ASendingLockThatCannotBeUsedIsReportedNotWaitedFor) {
  ASSERT_EQ(::mkdir(dir_->File("Velmira.lock").c_str(), 0700), 0);
  const Outcome o = RunCaptured({"SMST", "[SMS:+1]", "hi"}, Environment());
  EXPECT_EQ(o.exitCode, 255);
  EXPECT_NE(o.err.find("no run can send it now"), std::string::npos) << o.err;
  EXPECT_NE(Log().find("Velmira.lock\" cannot be used"), std::string::npos) << Log();
}

TEST_F(AppTest, RecordsQueuedWhileTheSenderReleasesAreNotStranded) {
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_HOLD_BEFORE_RELEASE_UNTIL", QString::fromStdString(dir_->File("release")));
  auto first = Start({"SMST", "[SMS:+1]", "first"}, env);
  ASSERT_TRUE(WaitFor([&] { return Log().find("Test hook: holding") != std::string::npos; }));
  // The first run has finished its passes and still holds the lock.
  auto later = Start({"SMST", "[SMS:+2]", "second"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return Log().find("this run waits for the outcome") != std::string::npos; }));
  EXPECT_NE(Log().find("New instance started with command line parameters =>"), std::string::npos) << Log();
  dir_->Write("release", "");
  EXPECT_EQ(Finish(*later), 0) << later->readAllStandardError().toStdString() << Log();
  EXPECT_EQ(Finish(*first), 0);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) EXPECT_EQ(m.Sent, msSent) << m.ID;
  EXPECT_EQ(SendRequests().size(), 2u);
}

TEST_F(AppTest, KilledRunLeavesAnInterruptedRecordAndItsLockIsTakenOver) {
  SetGatewayReply({200, "", /*stall=*/true});
  auto killed = Start({"SMST", "[SMS:+1]", "lost"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == 1; }));
  ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
  killed->waitForFinished();
  ASSERT_TRUE(platform::FileExists(dir_->File("Velmira.lock")));

  SetGatewayReply({200, "ID=1"});
  EXPECT_EQ(Run({"SMST", "[SMS:+2]", "next"}), 0);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  // It was handed over: the gateway may have it, and it is never sent again.
  EXPECT_EQ(messages[0].Sent, msMayHaveBeenSent);
  EXPECT_EQ(messages[0].Folder, "Sent");
  EXPECT_EQ(messages[0].Receipt.rfind("May have been sent: do not send it again. ", 0), 0u) << messages[0].Receipt;
  EXPECT_EQ(messages[1].Sent, msSent);
  // The interrupted record was not sent again.
  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 2u);
  EXPECT_EQ(RecipientOf(sends[1]), "%2B2");
  // The lock of the killed run was taken over: both runs took the sending role.
  const std::string log = Log();
  const std::string started = "Application started with command line parameters =>";
  const size_t firstStart = log.find(started);
  ASSERT_NE(firstStart, std::string::npos);
  EXPECT_NE(log.find(started, firstStart + 1), std::string::npos);
  EXPECT_EQ(log.find("New instance started"), std::string::npos);
}

TEST_F(AppTest, FewerThanThreeParametersIsAnInteractiveRunThatSendsFromItsIdlePoll) {
  const std::string waiting = AddMessageToDB("20260101120000", "[SMS:+9]", {"left over"}, mtText,
                                             "Outbox");
  auto run = Start({"SMST", "[SMS:+1]"}, Environment());
  ASSERT_TRUE(WaitFor([&] {
    const auto messages = Messages();
    return !messages.empty() && messages[0].Sent == msSent;
  }));
  run->terminate();
  EXPECT_EQ(Finish(*run), 0);
  EXPECT_NE(Log().find("Application started"), std::string::npos);
  EXPECT_NE(Log().find("Application terminated"), std::string::npos);
  EXPECT_EQ(Log().find("command line parameters"), std::string::npos);
  // Nothing of its two parameters was queued.
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].ID, waiting);
  ASSERT_EQ(SendRequests().size(), 1u);
}

TEST_F(AppTest, QuittingAnInteractiveRunMidPassLeavesTheRestQueuedForTheNextRun) {
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i)
    ids.push_back(AddMessageToDB("2026010112000" + std::to_string(i),
                                 "[SMS:+" + std::to_string(i) + "]", {"queued"}, mtText, "Outbox"));
  // At full pause scale the pass waits out the pauses the gateway is owed
  // (1.2 s) before the next record: the quit arrives inside that wait.
  auto run = Start({}, Environment(1));
  ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == 1; }));
  run->terminate();
  EXPECT_EQ(Finish(*run), 0);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].Sent, msSent);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(messages[i].Sent, msQueued) << i;
    EXPECT_EQ(messages[i].Folder, "Outbox") << i;
    EXPECT_EQ(messages[i].Receipt, "") << i;
  }
  EXPECT_EQ(SendRequests().size(), 1u);
  // The next run sends each of them once.
  EXPECT_EQ(Run({"SMST", "[SMS:+7]", "next"}), 0);
  for (const auto& m : Messages()) EXPECT_EQ(m.Sent, msSent) << m.ID;
  EXPECT_EQ(SendRequests().size(), 4u);
}
