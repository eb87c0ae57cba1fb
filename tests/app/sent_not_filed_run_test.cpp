// A message the gateway accepted whose filing under "Sent" fails: the run
// says exactly that (exit 3), and the next run files it under "Sent"; it is
// never sent again nor taken for an interrupted send.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/app/app_fixture.h"

TEST_F(AppTest, AcceptedButUnfiledMessageIsReportedSentAndFiledByTheNextRun) {
  // The store becomes read-only while the gateway holds its answer.
  testpeers::HttpReply held{200, "ID=4711"};
  held.gate = std::make_shared<std::atomic<bool>>(false);
  SetGatewayReply(held);
  auto first = Start({"SMST", "[SMS:+1]", "first"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == 1; }));
  ASSERT_EQ(::chmod(dir_->File("Messages.DB").c_str(), 0444), 0);
  *held.gate = true;
  EXPECT_EQ(Finish(*first), 3);
  const std::string err = first->readAllStandardError().toStdString();
  EXPECT_EQ(err.rfind("velmira: sent, but not filed: it could not be filed under Sent", 0), 0u) << err;
  EXPECT_NE(err.find("do not send it again"), std::string::npos) << err;
  EXPECT_EQ(err.find("not sent"), std::string::npos) << err;
  EXPECT_NE(Log().find("is read-only"), std::string::npos) << Log();

  ASSERT_EQ(::chmod(dir_->File("Messages.DB").c_str(), 0600), 0);
  SetGatewayReply({200, "ID=4712"});
  EXPECT_EQ(Run({"SMST", "[SMS:+2]", "second"}), 0);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) {
    EXPECT_EQ(m.Sent, msSent) << m.ID;
    EXPECT_EQ(m.Folder, "Sent") << m.ID;
  }
  EXPECT_NE(messages[0].Receipt.find("4711"), std::string::npos) << messages[0].Receipt;
  EXPECT_EQ(SendRequests().size(), 2u);  // the first went out once
  EXPECT_EQ(Log().find("The send was interrupted"), std::string::npos) << Log();
  // The note is gone with the filing: a third run has nothing of it to file.
  EXPECT_EQ(Run({"SMST", "[SMS:+3]", "third"}), 0);
  EXPECT_EQ(Messages()[0].Receipt, messages[0].Receipt);
}

TEST_F(AppTest, ARunThatStopsAfterAnUnfiledSendSaysThatOneWentOut) {
  AddContact("Ann", "+111");
  AddContact("Bob", "+222");
  ASSERT_EQ(SaveContactList("pair", "", {"Ann", "Bob"}), DBResult::Done);
  testpeers::HttpReply held{200, "ID=4711"};
  held.gate = std::make_shared<std::atomic<bool>>(false);
  SetGatewayReply(held);
  auto run = Start({"SMST", ">pair", "hello"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == 1; }));
  ASSERT_EQ(::chmod(dir_->File("Messages.DB").c_str(), 0444), 0);
  *held.gate = true;
  // Bob's message could not even be claimed: this run did not send everything.
  EXPECT_EQ(Finish(*run), 255);
  const std::string err = run->readAllStandardError().toStdString();
  EXPECT_EQ(err.rfind("velmira: not sent: ", 0), 0u) << err;
  EXPECT_NE(err.find("another message was sent, but it could not be filed under Sent"), std::string::npos) << err;

  ASSERT_EQ(::chmod(dir_->File("Messages.DB").c_str(), 0600), 0);
  SetGatewayReply({200, "ID=4712"});
  EXPECT_EQ(Run({"SMST", "[SMS:+3]", "next"}), 0);
  for (const auto& m : Messages()) EXPECT_EQ(m.Sent, msSent) << m.Recipient;
  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 3u);  // Ann once, then Bob and the next run's message
  EXPECT_NE(sends[0].find("to=%2B111"), std::string::npos) << sends[0];
  EXPECT_NE(sends[1].find("to=%2B222"), std::string::npos) << sends[1];
}

TEST_F(AppTest, AStoreAtItsFileSizeLimitStillGetsTheSentMessageFiledLater) {
  // The size the store reaches with one more filed message of this length.
  ASSERT_EQ(Run({"SMST", "[SMS:+1]", "sized"}), 0);
  const int64_t one = platform::FileSizeOf(dir_->File("Messages.DB"));
  ASSERT_EQ(Run({"SMST", "[SMS:+1]", "sized"}), 0);
  const int64_t two = platform::FileSizeOf(dir_->File("Messages.DB"));
  // A limit one byte short of filing the next one: queueing and the claim
  // fit, the filing under Sent does not ("File too large"). Whether the
  // shell ignores the limit's signal or leaves it as it is (a plain
  // "ulimit -f"), the run ends as a full disk would end it.
  size_t sends = 2;
  for (const bool signalIgnored : {true, false}) {
    const rlim_t limit = static_cast<rlim_t>(platform::FileSizeOf(dir_->File("Messages.DB")) + (two - one) - 1);
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(Environment());
    p->setChildProcessModifier([limit, signalIgnored] {
      ::signal(SIGXFSZ, signalIgnored ? SIG_IGN : SIG_DFL);
      const rlimit r{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &r);
    });
    p->start(QString::fromStdString(Program()), {"SMST", "[SMS:+1]", "sized"});
    ASSERT_TRUE(p->waitForStarted(10000));
    EXPECT_EQ(Finish(*p), 3) << signalIgnored;
    EXPECT_EQ(p->readAllStandardError().toStdString().rfind("velmira: sent, but not filed: ", 0), 0u);
    EXPECT_EQ(SendRequests().size(), ++sends);

    EXPECT_EQ(Run({"SMST", "[SMS:+2]", "later"}), 0);
    for (const auto& m : Messages()) EXPECT_EQ(m.Sent, msSent) << m.ID;
    EXPECT_EQ(SendRequests().size(), ++sends);
    EXPECT_EQ(Log().find("The send was interrupted"), std::string::npos) << Log();
  }
}
