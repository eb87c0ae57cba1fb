// Runs stopped or killed at the moments that matter for a send: before the
// message is handed over (it stays queued and goes out once), after it (the
// peer may have it: filed "may have been sent", exit 5, never resent), and a
// run waiting for another that dies.
#include <signal.h>

#include <regex>

#include "tests/app/app_fixture.h"
#include "tests/peers/gsm_phone.h"
#include "tools/art/gif_writer.h"

namespace {

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

void Signal(QProcess& p, int signal) { ::kill(static_cast<pid_t>(p.processId()), signal); }

const char kMayHaveBeenSentHead[] = "May have been sent: do not send it again. ";

}  // namespace

// A gateway spaces its requests about 1.1 s apart, from one run to the
// next: a run stopped inside that wait had handed nothing over.
TEST_F(AppTest, ARunStoppedBeforeTheHandOverLeavesItsMessageToBeSentOnce) {
  struct Case {
    const char* name;
    bool window;  // the window's idle pass, or a command-line run
    int signal;   // SIGKILL, or a quit signal the run handles
  } cases[] = {{"command line, kill -9", false, SIGKILL},
               {"window, kill -9", true, SIGKILL},
               {"command line, SIGTERM", false, SIGTERM},
               {"command line, SIGINT", false, SIGINT}};
  int sends = 0;
  for (const Case& c : cases) {
    const std::string tag = c.name;
    ASSERT_EQ(Run({"SMST", "[SMS:+1]", "before " + tag}, 1), 0) << tag;
    ++sends;
    std::unique_ptr<QProcess> run;
    if (c.window) {
      AddMessageToDB("2026010112000" + std::to_string(sends), "[SMS:+2]", {"stopped " + tag}, mtText, "Outbox");
      run = Start({}, Environment(1));
    } else {
      run = Start({"SMST", "[SMS:+2]", "stopped " + tag}, Environment(1));
    }
    QThread::msleep(c.window ? 900 : 400);
    ASSERT_EQ(static_cast<int>(SendRequests().size()), sends) << tag << ": it was not waiting";
    Signal(*run, c.signal);
    run->waitForFinished(30000);
    if (c.signal != SIGKILL) {
      EXPECT_EQ(run->exitStatus(), QProcess::NormalExit) << tag;
      EXPECT_EQ(run->exitCode(), 255) << tag;
      const std::string err = run->readAllStandardError().toStdString();
      EXPECT_EQ(err.rfind(std::string("velmira: not sent: the run was stopped by ") +
                              (c.signal == SIGTERM ? "SIGTERM" : "SIGINT") + ": the message stays queued",
                          0),
                0u)
          << err;
      // Untouched: queued as it was.
      const auto messages = Messages();
      EXPECT_EQ(messages.back().Sent, msQueued) << tag;
      EXPECT_EQ(messages.back().Receipt, "") << tag;
    }
    ASSERT_EQ(Run({"SMST", "[SMS:+3]", "after " + tag}, 1), 0) << tag;
    sends += 2;
    const auto requests = SendRequests();
    EXPECT_EQ(static_cast<int>(requests.size()), sends) << tag;
    std::string encoded = "stopped+" + tag;
    EXPECT_EQ(CountContaining(requests, "to=%2B2"), sends / 3) << tag;
    for (const auto& m : Messages()) EXPECT_EQ(m.Sent, msSent) << tag << " " << m.Message[0] << ": " << m.Receipt;
  }
}

// After the hand-over no clear answer came: a time-out, a quit signal, or a
// run killed while the gateway held its answer. The message is filed "may
// have been sent" under Sent, with its reason, and not sent again; a run
// whose own message it is says so and ends with 5.
TEST_F(AppTest, AMessageHandedOverWithoutAnAnswerMayHaveBeenSent) {
  dir_->Write("velmira.ini", "[Settings]\r\nInetTransferTimeoutMs=1500\r\n");
  SetGatewayReply({200, "", /*stall=*/true});
  struct Case {
    const char* name;
    int signal;  // 0: the transfer times out
  } cases[] = {{"time-out", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
  size_t sends = 0;
  for (const Case& c : cases) {
    auto run = Start({"SMST", "[SMS:+1]", c.name}, Environment());
    ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == sends + 1; })) << c.name;
    ++sends;
    if (c.signal) Signal(*run, c.signal);
    EXPECT_EQ(Finish(*run), 5) << c.name;
    const std::string err = run->readAllStandardError().toStdString();
    EXPECT_EQ(err.rfind("velmira: may have been sent: do not send it again: ", 0), 0u) << err;
    EXPECT_EQ(err.find("not sent"), std::string::npos) << err;
    const TMessageType m = Messages().back();
    EXPECT_EQ(m.Sent, msMayHaveBeenSent) << c.name;
    EXPECT_EQ(m.Folder, "Sent") << c.name;
    EXPECT_EQ(m.Receipt.rfind(kMayHaveBeenSentHead, 0), 0u) << m.Receipt;
  }
  // A run killed while the gateway holds its answer: the next run files it,
  // and sends only its own message.
  auto killed = Start({"SMST", "[SMS:+1]", "killed"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == sends + 1; }));
  Signal(*killed, SIGKILL);
  killed->waitForFinished();
  SetGatewayReply({200, "ID=4711"});
  EXPECT_EQ(Run({"SMST", "[SMS:+2]", "next"}), 0);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[3].Sent, msMayHaveBeenSent);
  EXPECT_NE(messages[3].Receipt.find("handed over"), std::string::npos) << messages[3].Receipt;
  EXPECT_EQ(messages[4].Sent, msSent);
  EXPECT_EQ(SendRequests().size(), sends + 2);
}

// Two messages of one run, one sent and one without an answer: 5 wins, as
// a resend of both is what it guards against.
TEST_F(AppTest, MayHaveBeenSentWinsOverTheOtherOutcomesOfARun) {
  AddContact("Ann", "+111");
  AddContact("Bob", "+222");
  ASSERT_EQ(SaveContactList("pair", "", {"Ann", "Bob"}), DBResult::Done);
  dir_->Write("velmira.ini", "[Settings]\r\nInetTransferTimeoutMs=1500\r\n");
  // Ann's answer waits until Bob's request will meet silence.
  testpeers::HttpReply held{200, "ID=4711"};
  held.gate = std::make_shared<std::atomic<bool>>(false);
  SetGatewayReply(held);
  auto run = Start({"SMST", ">pair", "hello"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == 1; }));
  SetGatewayReply({200, "", /*stall=*/true});
  *held.gate = true;
  EXPECT_EQ(Finish(*run), 5) << run->readAllStandardError().toStdString();
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Sent, msSent);
  EXPECT_EQ(messages[1].Sent, msMayHaveBeenSent);
}

// A run that queued and waits for the sending run takes over when that run
// dies, and sends what is left as the first run would.
TEST_F(AppTest, ARunWaitingForAnotherTakesOverWhenThatRunDies) {
  dir_->Write("velmira.ini", "[Settings]\r\nOutcomeWaitSeconds=20\r\n");
  SetGatewayReply({200, "", /*stall=*/true});
  auto first = Start({"SMST", "[SMS:+1]", "first"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == 1; }));
  auto later = Start({"SMST", "[SMS:+2]", "later"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return Log().find("this run waits for the outcome") != std::string::npos; }));
  SetGatewayReply({200, "ID=4712"});
  Signal(*first, SIGKILL);
  first->waitForFinished();
  EXPECT_EQ(Finish(*later), 0) << later->readAllStandardError().toStdString();
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Sent, msMayHaveBeenSent);  // the gateway had it
  EXPECT_EQ(messages[1].Sent, msSent);
  EXPECT_EQ(SendRequests().size(), 2u);
}

class PhoneHandOverTest : public AppTest {
 protected:
  // A phone on a new pseudo-terminal, made the configured one.
  void UsePhone(peers::PhoneScript script) {
    phone_ = std::make_shared<peers::GsmPhone>(std::move(script));
    device_ = std::make_unique<peers::PtySimulator>(phone_);
    Configure(ltDirectLink, kGateway, device_->DevicePath());
  }
  // The concatenation reference and part number of each picture PDU.
  static std::vector<std::pair<std::string, int>> PictureParts(const std::vector<std::string>& pdus) {
    std::vector<std::pair<std::string, int>> parts;
    const std::regex header("0003([0-9A-F]{2})030([1-3])");
    for (const auto& pdu : pdus) {
      std::smatch m;
      if (std::regex_search(pdu, m, header)) parts.emplace_back(m[1].str(), std::stoi(m[2].str()));
    }
    return parts;
  }
  std::shared_ptr<peers::GsmPhone> phone_;
  std::unique_ptr<peers::PtySimulator> device_;
};

// Killed while the phone is silent before the PDU (nothing handed over) and
// while it is silent after it (handed over): the first is sent once by the
// next run, the second is filed "may have been sent" and never resent.
TEST_F(PhoneHandOverTest, AKilledPhoneSendIsSentOnceOrFiledAsMayHaveBeenSent) {
  peers::PhoneScript mute;
  mute.atReply = "";
  UsePhone(mute);
  auto run = Start({"SMST", "[SMS:+4917112345]", "before"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return !phone_->Commands().empty(); }));
  Signal(*run, SIGKILL);
  run->waitForFinished();
  UsePhone(peers::PhoneScript{});
  EXPECT_EQ(Run({"SMST", "[SMS:+4917112345]", "next"}), 0);
  EXPECT_EQ(phone_->Pdus().size(), 2u);  // the killed run's message, once, and its own

  peers::PhoneScript noAnswer;
  noAnswer.submitReply = "";
  UsePhone(noAnswer);
  run = Start({"SMST", "[SMS:+4917112345]", "after"}, Environment());
  ASSERT_TRUE(WaitFor([&] { return phone_->Pdus().size() == 1; }));
  Signal(*run, SIGKILL);
  run->waitForFinished();
  UsePhone(peers::PhoneScript{});
  EXPECT_EQ(Run({"SMST", "[SMS:+4917112345]", "last"}), 0);
  EXPECT_EQ(phone_->Pdus().size(), 1u);  // only its own
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 4u);
  for (size_t i : {0, 1, 3}) EXPECT_EQ(messages[i].Sent, msSent) << messages[i].Receipt;
  EXPECT_EQ(messages[2].Sent, msMayHaveBeenSent) << messages[2].Receipt;
}

// A picture goes to the phone in three parts. A run stopped between two
// parts (killed, or told to quit) never sends a part again: the next run
// sends the parts that are left, under the same reference, and they join
// into one picture. Every picture takes a reference of its own, across runs.
TEST_F(PhoneHandOverTest, APictureStoppedBetweenItsPartsIsFinishedUnderItsReference) {
  UsePhone(peers::PhoneScript{});
  dir_->Write("dot.gif", art::TwoColourGif(72, 28, [](int x, int y) { return x == y; }));
  size_t pdus = 0;
  for (const int signal : {SIGKILL, SIGTERM}) {
    // At full pause scale the phone gets 5 s after each part: the stop comes inside.
    auto run = Start({"SMSP", "[SMS:+4917112345]", dir_->File("dot.gif")}, Environment(1));
    ASSERT_TRUE(WaitFor([&] { return phone_->Pdus().size() == pdus + 1; })) << signal;
    QThread::msleep(500);
    Signal(*run, signal);
    run->waitForFinished(30000);
    EXPECT_EQ(phone_->Pdus().size(), pdus + 1) << signal;
    if (signal == SIGTERM) {
      EXPECT_EQ(run->exitCode(), 255);
    }
    // Quit: put back at once; killed: put back by the next pass (the part
    // the mark names as accepted is not sent again either way).
    if (signal == SIGTERM) {
      EXPECT_EQ(Messages().back().Sent, msQueued);
    }
    EXPECT_EQ(Run({"SMST", "[SMS:+4917112345]", "next"}), 0) << signal;
    pdus += 4;
    ASSERT_EQ(phone_->Pdus().size(), pdus) << signal;
  }
  const auto all = phone_->Pdus();
  const auto parts = PictureParts(all);
  ASSERT_EQ(parts.size(), 6u);
  for (int picture = 0; picture < 2; ++picture)
    for (int part = 0; part < 3; ++part) {
      EXPECT_EQ(parts[picture * 3 + part].second, part + 1);
      EXPECT_EQ(parts[picture * 3 + part].first, parts[picture * 3].first);
    }
  EXPECT_NE(parts[0].first, parts[3].first);
  const QJsonObject decoded = DecodeWithGammu(all);
  int pictures = 0;
  for (const auto& linked : decoded["linked"].toArray())
    for (const auto& entry : linked.toObject()["Entries"].toArray())
      if (entry.toObject().contains("Bitmap")) ++pictures;
  EXPECT_EQ(pictures, 2);  // each joined from its three parts
  for (const auto& m : Messages()) EXPECT_EQ(m.Sent, msSent) << m.Receipt;
}

// Two pictures in a row to one phone, in one run and in the next: each
// takes another reference, so the phone never mixes their parts.
TEST_F(PhoneHandOverTest, EachPictureTakesAReferenceOfItsOwn) {
  UsePhone(peers::PhoneScript{});
  AddContact("Ann", "+4917112345");
  AddContact("Bea", "+4917112345");
  ASSERT_EQ(SaveContactList("both", "", {"Ann", "Bea"}), DBResult::Done);
  dir_->Write("dot.gif", art::TwoColourGif(72, 28, [](int x, int y) { return x == y; }));
  ASSERT_EQ(Run({"SMSP", ">both", dir_->File("dot.gif")}), 0);
  ASSERT_EQ(Run({"SMSP", "[SMS:+4917112345]", dir_->File("dot.gif")}), 0);
  const auto parts = PictureParts(phone_->Pdus());
  ASSERT_EQ(parts.size(), 9u);
  std::set<std::string> refs;
  for (size_t i = 0; i < parts.size(); i += 3) refs.insert(parts[i].first);
  EXPECT_EQ(refs.size(), 3u);
}
