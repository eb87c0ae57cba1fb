// The Outbox pass against a fake sender: dispatch, filing, pictures over
// three passes, interrupted sends, the pass lock and the idle poll.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>

#include "common/language.h"
#include "engine/gateways/gateway_account.h"
#include "engine/link_spacing.h"
#include "engine/queue/queue_request.h"
#include "engine/queue/idle_poll.h"
#include "engine/queue/send_queue.h"
#include "engine/queue/pass_lock.h"
#include "platform/core/text_lines.h"
#include "platform/ui_services.h"
#include "platform/wait.h"
#include "storage/hand_over_marks.h"
#include "tests/engine/queue/queue_fixture.h"

namespace {

// Records each send as "OP|arg|arg..." with the concatenation reference it
// carried, and answers from a queue (true when empty). Like the real senders
// it hands each send over (running the pass's hook) before it answers, and
// a false answer is the peer's refusal.
class FakeSender : public OutboxSender {
 public:
  std::vector<std::string> calls;
  std::vector<int32_t> refs;
  std::deque<bool> answers;
  std::string receipt;
  int32_t part = 0, concat = 5;
  std::function<void()> hook;
  bool handedOver = false, refused = false;

  void BeginSend() override { handedOver = refused = false; }
  void SetHandOverHook(std::function<void()> h) override { hook = std::move(h); }
  bool HandedOver() override { return handedOver; }
  bool PeerRefused() override { return refused; }

  std::string GetPagerReceipt() override { return receipt; }
  void SetPagerReceipt(const std::string& t) override { receipt = t; }
  int32_t GetPartIndex() override { return part; }
  void SetPartIndex(int32_t i) override { part = i; }
  int32_t GetConcatRef() override { return concat; }
  void SetConcatRef(int32_t r) override { concat = r; }

  bool Answer(const std::string& call) {
    if (hook) hook();
    handedOver = true;
    calls.push_back(call);
    refs.push_back(concat);
    bool ok = true;
    if (!answers.empty()) {
      ok = answers.front();
      answers.pop_front();
    }
    refused = !ok;
    receipt = (ok ? "sent #" : "refused #") + std::to_string(calls.size());
    return ok;
  }
  bool SendINET(const std::string& name, const std::string& number, const std::string& message,
                const std::string& user, const std::string& api, const std::string& password,
                const std::string& host, const std::string&, const std::string&,
                const std::string& sender, const std::string& picture, int32_t type,
                bool sendSender) override {
    return Answer("INET|" + name + "|" + number + "|" + message + "|" + user + "|" + api + "|" +
                  password + "|" + host + "|" + sender + "|" + picture + "|" +
                  std::to_string(type) + "|" + (sendSender ? "1" : "0"));
  }
  bool SendXIO(const std::string& device, int32_t useModem, const std::string& name,
               const std::string& serviceNumber, const std::string& password,
               const std::string& number, const std::string& message,
               const std::string& settings, const std::string& init) override {
    return Answer("XIO|" + device + "|" + std::to_string(useModem) + "|" + name + "|" +
                  serviceNumber + "|" + password + "|" + number + "|" + message + "|" + settings +
                  "|" + init);
  }
  bool SendUCP(const std::string& device, int32_t useModem, const std::string& name,
               const std::string& serviceNumber, const std::string& password,
               const std::string& number, const std::string& sender, const std::string& message,
               const std::string& settings, const std::string& init, int32_t type) override {
    return Answer("UCP|" + device + "|" + std::to_string(useModem) + "|" + name + "|" +
                  serviceNumber + "|" + password + "|" + number + "|" + sender + "|" + message +
                  "|" + settings + "|" + init + "|" + std::to_string(type));
  }
  bool SendPDU(const std::string& device, const std::string& number, const std::string& message,
               const std::string& settings, const std::string& init, const std::string& picture,
               int32_t type) override {
    return Answer("PDU|" + device + "|" + number + "|" + message + "|" + settings + "|" + init +
                  "|" + picture + "|" + std::to_string(type));
  }
};

struct Change {
  std::string id;
  int state;
  std::string folder, receipt;
  int storedState;  // the record's state in the store when reported
};

class RecordingObserver : public MsgChangeObserver {
 public:
  std::vector<Change> changes;
  std::vector<std::string> failures;  // "id => receipt"
  void ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                           const std::string& receipt) override {
    TMessageType m;
    DBGetRecord(fDB->DBMessages, id, m);
    changes.push_back({id, state, folder, receipt, m.Sent});
  }
  void ShowSendFailure(const std::string& id, const std::string& receipt) override {
    failures.push_back(id + " => " + receipt);
  }
};

class SendQueueTest : public QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    platform::SetUiServices(&ui_);
    queue_.SetObserver(&observer_);
  }
  void TearDown() override {
    platform::SetUiServices(nullptr);
    QueueTest::TearDown();
  }
  // The record is filed under Failed, its result text holding the text of key.
  void ExpectFailedWith(const std::string& id, const std::string& key, const std::string& label) {
    const TMessageType r = Record(id);
    EXPECT_EQ(r.Sent, msFailed) << label;
    EXPECT_EQ(r.Folder, "Failed") << label;
    EXPECT_NE(r.Receipt.find(GetMsgText(key)), std::string::npos) << label << ": " << r.Receipt;
  }

  FakeSender sender_;
  SendQueue queue_{sender_};
  RecordingObserver observer_;
  platform::RecordingUiServices ui_;
};

}  // namespace

TEST_F(SendQueueTest, DispatchFollowsTheLinkAndTheServiceProtocol) {
  struct Case {
    const char* name;
    int linkType, protocol;
    std::string expected;
  } cases[] = {
      {"direct link, whatever the service", ltDirectLink, spXIO,
       "PDU|Direct to COM1|+4412345|hi|9600,N,8,1||"
       "|1"},
      {"internet gateway", ltInternet, spInternet,
       "INET|Svc|+4412345|hi|user|api|secret|gw.example|Me||1|1"},
      // A modem link never sends through a gateway: not sent, saying why.
      {"a gateway service on the modem link", ltModem, spInternet, ""},
      {"TAP centre", ltModem, spXIO,
       "XIO|/dev/modem|1|Svc|0user|secret|+4412345|hi|gw.example|"},
      {"UCP centre", ltModem, spUCP,
       "UCP|/dev/modem|1|Svc|0user|secret|+4412345|Me|hi|gw.example||1"},
  };
  for (const auto& c : cases) {
    DBDeleteRecord(fDB->DBPagerService, "Svc");
    AddService("Svc", c.protocol, "gw.example", "0000001");
    Configure(c.linkType, "Svc");
    sender_.calls.clear();
    const std::string id = Queue("[SMS:+4412345]", {"hi"});
    queue_.SendOutbox();
    if (c.expected.empty()) {
      EXPECT_TRUE(sender_.calls.empty()) << c.name;
      EXPECT_EQ(Record(id).Sent, msFailed) << c.name;
      EXPECT_NE(Record(id).Receipt.find("The modem link dials an SMS centre"), std::string::npos) << Record(id).Receipt;
      continue;
    }
    ASSERT_EQ(sender_.calls.size(), 1u) << c.name;
    EXPECT_EQ(sender_.calls[0], c.expected) << c.name;
    EXPECT_EQ(Record(id).Sent, msSent) << c.name;
  }
  // An unknown protocol sends nothing and fails.
  DBDeleteRecord(fDB->DBPagerService, "Svc");
  AddService("Svc", 7);
  Configure(ltModem, "Svc");
  sender_.calls.clear();
  const std::string id = Queue("[SMS:1]", {"hi"});
  queue_.SendOutbox();
  EXPECT_TRUE(sender_.calls.empty());
  EXPECT_EQ(Record(id).Sent, msFailed);
}

TEST_F(SendQueueTest, RecordsAreFiledWithTheirResultTextsAndReportedAfterStoring) {
  AddService("Svc", spInternet, "gw.example");
  AddContact("Ann", "+4470001");
  Configure(ltInternet, "Svc");
  sender_.answers = {true, false};
  const std::string a = Queue("Ann", {"one"}, mtText, "20260101120000");
  const std::string b = Queue("[sms:+4470002]", {"two"}, mtText, "20260101120001");
  const std::string c = Queue("Nobody", {"three"}, mtText, "20260101120002");

  const OutboxPassResult r = queue_.SendOutbox();
  EXPECT_EQ(r.handled, 3);
  EXPECT_FALSE(r.comeBack);
  ASSERT_EQ(sender_.calls.size(), 2u);  // the unknown name never reaches a sender
  EXPECT_NE(sender_.calls[0].find("|+4470001|one|"), std::string::npos);
  EXPECT_NE(sender_.calls[1].find("|+4470002|two|"), std::string::npos);

  EXPECT_EQ(Record(a).Sent, msSent);
  EXPECT_EQ(Record(a).Folder, "Sent");
  EXPECT_EQ(Record(a).Receipt, "sent #1");
  EXPECT_EQ(Record(b).Sent, msFailed);
  EXPECT_EQ(Record(b).Folder, "Failed");
  EXPECT_EQ(Record(b).Receipt, "refused #2");
  EXPECT_EQ(Record(c).Sent, msFailed);
  EXPECT_EQ(Record(c).Receipt, GetMsgText("m024") + " Nobody");
  EXPECT_EQ(r.last, SendOutcome::Failed);

  // Each failure is reported once for the windows to show, and the engine
  // itself opens no box; every report comes after the store holds it.
  EXPECT_EQ(observer_.failures,
            (std::vector<std::string>{b + " => refused #2", c + " => " + GetMsgText("m024") + " Nobody"}));
  EXPECT_TRUE(ui_.calls.empty());
  ASSERT_EQ(observer_.changes.size(), 6u);
  for (const auto& ch : observer_.changes) EXPECT_EQ(ch.state, ch.storedState) << ch.id;
  EXPECT_EQ(observer_.changes[0].folder, "Outbox");
  EXPECT_EQ(observer_.changes[1].folder, "Sent");
}

TEST_F(SendQueueTest, CommandLineRunShowsNoBoxAndMakesNoReports) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  sender_.answers = {false};
  SendQueue queue(sender_, QueueMode{.commandLine = true});
  queue.SetObserver(&observer_);
  const std::string id = Queue("[SMS:1]", {"x"});
  EXPECT_EQ(queue.SendOutbox().last, SendOutcome::Failed);
  EXPECT_EQ(Record(id).Sent, msFailed);
  EXPECT_TRUE(ui_.calls.empty());
  EXPECT_TRUE(observer_.changes.empty());
  EXPECT_TRUE(observer_.failures.empty());
}

// The phone sends on its own: a centre it does not use, gone or never
// chosen (a first start that chose the phone), stops nothing. Another link
// fails without its centre.
TEST_F(SendQueueTest, AMissingServiceFailsOnlyALinkThatUsesIt) {
  struct Case {
    int link;
    const char* centre;
    bool sent;
  } cases[] = {{ltDirectLink, "Gone", true}, {ltDirectLink, "", true}, {ltInternet, "Gone", false},
               {ltModem, "Gone", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.link) + " " + c.centre);
    Configure(c.link, c.centre);
    sender_.calls.clear();
    const std::string id = Queue("[SMS:1]", {"x"});
    queue_.SendOutbox();
    EXPECT_EQ(sender_.calls.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(Record(id).Sent, c.sent ? msSent : msFailed);
    if (!c.sent) {
      EXPECT_EQ(Record(id).Receipt, GetMsgText("m025") + " Gone");
    }
  }
}

// Each picture takes the next reference from the mark file, and all its
// parts carry it.
TEST_F(SendQueueTest, PictureOnASerialLinkTakesThreePasses) {
  AddService("Svc", spUCP);
  Configure(ltDirectLink, "Svc");
  const std::string id = Queue("[SMS:1]", {"P0", "P1", "P2", "caption"}, mtPicture);
  const std::string text = Queue("[SMS:2]", {"between"}, mtText, "20260101120005");
  ASSERT_EQ(NextPictureRef(), 1);
  for (int pass = 0; pass < 2; ++pass) {
    const OutboxPassResult r = queue_.SendOutbox();
    EXPECT_TRUE(r.comeBack);
    EXPECT_EQ(Record(id).Sent, msQueued);
    EXPECT_EQ(sender_.part, pass + 1);
  }
  EXPECT_FALSE(queue_.SendOutbox().comeBack);
  EXPECT_EQ(Record(id).Sent, msSent);
  EXPECT_EQ(sender_.part, 0);
  EXPECT_EQ(NextPictureRef(), 2);
  EXPECT_FALSE(HandOverMarkOf(id));
  EXPECT_EQ(Record(text).Sent, msSent);
  std::vector<std::string> parts;
  std::vector<int32_t> refs;
  for (size_t i = 0; i < sender_.calls.size(); ++i)
    if (sender_.calls[i].find("|1|P") != std::string::npos) {
      parts.push_back(sender_.calls[i]);
      refs.push_back(sender_.refs[i]);
    }
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "PDU|Direct to COM1|1|P0|9600,N,8,1||caption|4");
  EXPECT_EQ(parts[2], "PDU|Direct to COM1|1|P2|9600,N,8,1||caption|4");
  EXPECT_EQ(refs, (std::vector<int32_t>{1, 1, 1}));

  // A refused part files the record and starts the next picture at part 0.
  const std::string failing = Queue("[SMS:3]", {"Q0", "Q1", "Q2"}, mtPicture, "20260101120009");
  sender_.answers = {true, false};
  sender_.refs.clear();
  queue_.SendOutbox();
  queue_.SendOutbox();
  EXPECT_EQ(Record(failing).Sent, msFailed);
  EXPECT_EQ(sender_.part, 0);
  EXPECT_EQ(sender_.refs, (std::vector<int32_t>{2, 2}));

  // Two pictures queued together go one after the other, each from its first part.
  const std::string x = Queue("[SMS:4]", {"X0", "X1", "X2"}, mtPicture, "20260101120010");
  const std::string y = Queue("[SMS:5]", {"Y0", "Y1", "Y2"}, mtPicture, "20260101120011");
  sender_.calls.clear();
  sender_.refs.clear();
  for (int pass = 0; pass < 10 && queue_.SendOutbox().comeBack; ++pass) {
  }
  std::vector<std::string> messages;
  for (const auto& call : sender_.calls) messages.push_back(call.substr(call.find("|", 20) + 1, 2));
  EXPECT_EQ(messages, (std::vector<std::string>{"X0", "X1", "X2", "Y0", "Y1", "Y2"}));
  EXPECT_EQ(sender_.refs, (std::vector<int32_t>{3, 3, 3, 4, 4, 4}));
  EXPECT_EQ(Record(x).Sent, msSent);
  EXPECT_EQ(Record(y).Sent, msSent);
}

// A run that ends between a picture's parts leaves its accepted parts noted:
// a later run goes on with the next part under the same reference. When
// nothing can be noted, the run itself still goes on part by part and never
// starts the picture again (which would send its first part for ever).
TEST_F(SendQueueTest, APictureGoesOnFromItsLastAcceptedPart) {
  AddService("Svc", spUCP);
  Configure(ltDirectLink, "Svc");
  struct Case {
    const char* name;
    bool marksWritable, newRunAfterFirstPart;
  } cases[] = {{"a later run", true, true}, {"marks that cannot be written", false, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(dir_->File("HandedOver.ini").c_str());
    if (!c.marksWritable) {
      ASSERT_EQ(::mkdir(dir_->File("HandedOver.ini").c_str(), 0700), 0);
    }
    const std::string id = Queue("[SMS:1]", {"P0", "P1", "P2"}, mtPicture, "2026010112001" + std::to_string(n++));
    auto first = std::make_unique<FakeSender>();
    auto queue = std::make_unique<SendQueue>(*first);
    EXPECT_TRUE(queue->SendOutbox().comeBack);
    std::vector<std::string> messages{first->calls.at(0).substr(first->calls[0].find("|", 20) + 1, 2)};
    std::vector<int32_t> refs = first->refs;
    FakeSender later;  // the counters of a run that starts afresh
    later.concat = 77;
    if (c.newRunAfterFirstPart) {
      queue = std::make_unique<SendQueue>(later);
      first = nullptr;
    }
    FakeSender& sender = c.newRunAfterFirstPart ? later : *first;
    const size_t before = sender.calls.size();
    for (int pass = 0; pass < 6 && queue->SendOutbox().comeBack; ++pass) {
    }
    for (size_t i = before; i < sender.calls.size(); ++i) {
      messages.push_back(sender.calls[i].substr(sender.calls[i].find("|", 20) + 1, 2));
      refs.push_back(sender.refs[i]);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"P0", "P1", "P2"}));
    EXPECT_EQ(refs, std::vector<int32_t>(3, refs[0]));
    EXPECT_EQ(Record(id).Sent, msSent);
    queue = nullptr;
  }
}

TEST_F(SendQueueTest, RecordTextsByTypeAndLink) {
  OutboxConfig modem;
  modem.linkType = ltModem;
  OutboxConfig internet;
  internet.linkType = ltInternet;
  const std::vector<std::string> lines{"a", "b", "c", "d"};
  struct Case {
    const char* name;
    OutboxConfig config;
    bool gateway, multiLine;
    int type, part;
    bool direct;
    std::string message, picture;
  } cases[] = {
      {"single-line centre", modem, false, false, mtPicture, 0, false, "a b c d ", ""},
      {"text", internet, true, true, mtText, 0, false, "a\r\nb\r\nc\r\nd", ""},
      {"text to a single-line centre", modem, false, false, mtText, 0, false, "a b c d", ""},
      {"ring tone", internet, true, true, mtRingTone, 0, false, "abcd", ""},
      {"gateway picture", internet, true, true, mtPicture, 0, false, "abc", "d"},
      {"serial picture part 1", modem, false, true, mtPicture, 1, false, "b", ""},
      {"direct picture part 2", modem, false, true, mtPicture, 2, true, "c", "d"},
      {"unknown type", internet, true, true, 9, 0, false, "", ""},
  };
  for (const auto& c : cases) {
    const auto t = SendQueue::RecordTexts(c.config, c.gateway, c.multiLine, c.type, lines, c.part,
                                          c.direct);
    EXPECT_EQ(t.message, c.message) << c.name;
    EXPECT_EQ(t.picture, c.picture) << c.name;
  }
  EXPECT_EQ(SendQueue::RecordTexts(modem, false, true, mtPicture, {"P0", "P1"}, 2, false).message,
            "");
  EXPECT_EQ(SendQueue::RecordTexts(modem, false, false, mtText, {"one"}, 0, false).message, "one");
}

// A record a dead run left being sent: without a hand-over mark no peer has
// it, and it is sent once; with one it may have reached the recipient and is
// filed so, never sent again by the program.
TEST_F(SendQueueTest, AnInterruptedSendIsSentOnceUnlessItWasHandedOver) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  struct Case {
    const char* name;
    bool marked;
  } cases[] = {{"not handed over", false}, {"handed over", true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sender_.calls.clear();
    const std::string id = Queue("[SMS:1]", {"x"}, mtText, "2026010112002" + std::to_string(n++));
    ASSERT_EQ(DBClaimMessage(id, msQueued, msSending), DBResult::Done);  // a process died here
    if (c.marked) {
      ASSERT_TRUE(MarkHandedOver(id, 1, 0));
    }
    const OutboxPassResult r = queue_.SendOutbox();
    EXPECT_EQ(r.handled, 1);
    queue_.SendOutbox();  // and nothing goes again
    const TMessageType record = Record(id);
    EXPECT_EQ(record.Folder, "Sent");
    if (c.marked) {
      EXPECT_TRUE(sender_.calls.empty());
      EXPECT_EQ(r.last, SendOutcome::None);
      EXPECT_EQ(record.Sent, msMayHaveBeenSent);
      EXPECT_EQ(record.Receipt.rfind(GetMsgText("msgMayHaveBeenSent") + " ", 0), 0u) << record.Receipt;
    } else {
      EXPECT_EQ(sender_.calls.size(), 1u);
      EXPECT_EQ(r.last, SendOutcome::Sent);
      EXPECT_EQ(record.Sent, msSent);
      EXPECT_EQ(record.Receipt, "sent #1");
    }
    EXPECT_FALSE(HandOverMarkOf(id));
  }
}

// A file cut short leaves a record without its lines: it is never sent
// (again, and empty) but filed as failed; the whole records are unharmed.
TEST_F(SendQueueTest, ARecordCutShortIsNeverSent) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  Queue("[SMS:1]", {"whole"});
  const std::string bytes = dir_->Read(kMessagesFile);
  struct Case {
    const char* name;
    const char* tail;  // what the damaged file ends with
    bool filed;        // false: without its state it is not queued, and left as it is
  } cases[] = {
      {"cut after its type", "[20260101130000000]\r\nRecipient=[SMS:2]\r\nType=1", false},
      {"cut before its line count", "[20260101130000000]\r\nRecipient=[SMS:2]\r\nType=1\r\nSent=0\r\n", true},
  };
  for (const Case& c : cases) {
    // The damaged record's index entry and section, as a torn append leaves them.
    std::string damaged = bytes;
    damaged.insert(damaged.find("[Defaults]"), "20260101130000000=#\r\n");
    dir_->Write(kMessagesFile, damaged + c.tail);
    DBCheckChanged(fDB->DBMessages);
    sender_.calls.clear();
    queue_.SendOutbox();
    ASSERT_EQ(sender_.calls.size(), 1u) << c.name;  // the whole record only
    EXPECT_NE(sender_.calls[0].find("whole"), std::string::npos) << c.name;
    EXPECT_FALSE(DBAnyMessageInState(msQueued)) << c.name;
    if (c.filed) {
      ExpectFailedWith("20260101130000000", "msgDamagedRecord", c.name);
    } else {
      EXPECT_EQ(dir_->Read(kMessagesFile).find("Sent=", bytes.size()), std::string::npos) << c.name;
    }
    dir_->Write(kMessagesFile, bytes);
    DBCheckChanged(fDB->DBMessages);
  }
}

// A record is queued only when its state reads as queued: one whose state
// cannot be read (a received message among them) is never sent, whatever its
// folder; one whose type is none the program sends is failed with the reason
// on every link, never sent as something else or as nothing.
TEST_F(SendQueueTest, OnlyARecordThatReadsAsQueuedIsSentAndOnlyAsAKnownType) {
  const std::string head = "[20260101130000000]\r\nRecipient=[SMS:+4917000000]\r\n";
  const std::string lines = "NbrMsgLines=1\r\nMessage[0]=private text\r\n";
  struct Case {
    const char* name;
    std::string fields;  // the record's Type, Sent and Folder lines
    bool failed;         // filed under Failed; else left as it is
  } cases[] = {
      {"empty state", "Type=1\r\nSent=\r\nFolder=Inbox\r\n", false},
      {"word", "Type=1\r\nSent=abc\r\nFolder=Inbox\r\n", false},
      {"received as a word", "Type=1\r\nSent=received\r\nFolder=Outbox\r\n", false},
      {"hexadecimal", "Type=1\r\nSent=0x2\r\nFolder=Inbox\r\n", false},
      {"signed zero", "Type=1\r\nSent=-0\r\nFolder=Inbox\r\n", false},
      {"quoted zero", "Type=1\r\nSent=\"0\"\r\nFolder=Outbox\r\n", false},
      {"no state", "Type=1\r\nFolder=Inbox\r\n", false},
      {"type not a number", "Type=x1\r\nSent=0\r\nFolder=Outbox\r\n", true},
      {"type out of range", "Type=9\r\nSent=0\r\nFolder=Outbox\r\n", true},
      {"no type", "Sent=0\r\nFolder=Outbox\r\n", true},
  };
  const struct Link {
    int linkType, protocol;
  } links[] = {{ltInternet, spInternet}, {ltDirectLink, spInternet}, {ltModem, spXIO}, {ltModem, spUCP}};
  for (const Link& link : links) {
    DBDeleteRecord(fDB->DBPagerService, "Svc");
    AddService("Svc", link.protocol, "gw.example");
    Configure(link.linkType, "Svc");
    for (const Case& c : cases) {
      dir_->Write(kMessagesFile, "[Index]\r\n20260101130000000=#\r\n[Defaults]\r\n_Entries=1\r\n" + head +
                                     c.fields + lines);
      DBCheckChanged(fDB->DBMessages);
      const std::string stored = dir_->Read(kMessagesFile);
      sender_.calls.clear();
      queue_.SendOutbox();
      EXPECT_TRUE(sender_.calls.empty()) << c.name << " on link " << link.linkType << "/" << link.protocol;
      if (c.failed) {
        ExpectFailedWith("20260101130000000", "msgUnknownTypeRecord", c.name);
      } else {
        EXPECT_EQ(dir_->Read(kMessagesFile), stored) << c.name;
      }
    }
  }
}

TEST_F(SendQueueTest, APassRunningElsewhereLeavesTheStoreAlone) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  const std::string id = Queue("[SMS:1]", {"x"});
  ASSERT_EQ(DBClaimMessage(id, msQueued, msSending), DBResult::Done);  // being sent elsewhere
  const std::string queued = Queue("[SMS:2]", {"y"}, mtText, "20260101120003");
  {
    OutboxPassLock other(ApplicationDir);
    ASSERT_TRUE(other.Held());
    const OutboxPassResult r = queue_.SendOutbox();
    EXPECT_TRUE(r.lockBusy);
    EXPECT_EQ(r.handled, 0);
  }
  EXPECT_EQ(Record(id).Sent, msSending);
  EXPECT_EQ(Record(queued).Sent, msQueued);
  EXPECT_TRUE(sender_.calls.empty());
}

// A phone synchronisation holds its port: a pass through that port waits
// for it, a pass through a gateway or another port goes on.
TEST_F(SendQueueTest, OnlyAPassThroughThePortAPhoneSynchronisationHoldsWaitsForIt) {
  struct Case {
    const char* name;
    int linkType, protocol;
    const char* syncPort;
    bool waits;
    bool refused = false;
  } cases[] = {
      {"the phone's port", ltDirectLink, spInternet, "Direct to COM1", true},
      {"the phone's port by its device path", ltDirectLink, spInternet, "/dev/ttyS0", true},
      {"the modem's port", ltModem, spUCP, "/dev/modem", true},
      {"a gateway", ltInternet, spInternet, "Direct to COM1", false},
      {"another port", ltModem, spUCP, "Direct to COM1", false},
      // Refused by the pass (a modem link never sends through a gateway),
      // and without waiting for the modem's port.
      {"a gateway on the modem link's record", ltModem, spInternet, "/dev/modem", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DBDeleteRecord(fDB->DBPagerService, "Svc");
    AddService("Svc", c.protocol, c.protocol == spInternet ? "gw.example" : "9600,N,8,1");
    Configure(c.linkType, "Svc");
    sender_.calls.clear();
    const std::string id = Queue("[SMS:+4412345]", {"hi"});
    {
      SerialPortLock sync(ApplicationDir, c.syncPort);
      ASSERT_TRUE(sync.Held());
      const OutboxPassResult r = queue_.SendOutbox();
      EXPECT_EQ(r.lockBusy, c.waits);
      EXPECT_EQ(sender_.calls.empty(), c.waits || c.refused);
      EXPECT_EQ(Record(id).Sent, c.waits ? msQueued : c.refused ? msFailed : msSent);
    }
    queue_.SendOutbox();  // the synchronisation is over
    EXPECT_EQ(sender_.calls.size(), c.refused ? 0u : 1u);
    EXPECT_EQ(Record(id).Sent, c.refused ? msFailed : msSent);
  }
}

TEST_F(SendQueueTest, ANumberIsCleanedWholeAtTheSendAndNeverCut) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  CommandLineMode = true;
  // Records as an older version or another writer stored them.
  const std::string longOne = Queue("[SMS:+49 (0) 151 2345 6789]", {"a"}, mtText, "20260101120000");
  const std::string tooLong = Queue("[SMS:123456789012345678901]", {"b"}, mtText, "20260101120001");
  const std::string empty = Queue("[SMS: ()]", {"c"}, mtText, "20260101120002");
  queue_.SendOutbox();
  ASSERT_EQ(sender_.calls.size(), 1u);
  EXPECT_NE(sender_.calls[0].find("|+4915123456789|a|"), std::string::npos) << sender_.calls[0];
  EXPECT_EQ(Record(longOne).Sent, msSent);
  for (const std::string& id : {tooLong, empty}) {
    EXPECT_EQ(Record(id).Sent, msFailed) << id;
    EXPECT_EQ(Record(id).Receipt.rfind(GetMsgText("msgBadRecipientNumber"), 0), 0u) << Record(id).Receipt;
  }
}

TEST_F(SendQueueTest, ATableThatCannotBeReadIsNamedNotTakenForAMissingEntry) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  CommandLineMode = true;
  const std::string id = Queue("[SMS:1]", {"x"});
  std::remove(dir_->File(kServicesFile).c_str());
  ASSERT_EQ(::mkfifo(dir_->File(kServicesFile).c_str(), 0600), 0);
  DBFlush(fDB->DBPagerService);
  queue_.SendOutbox();
  EXPECT_TRUE(sender_.calls.empty());
  const std::string receipt = Record(id).Receipt;
  EXPECT_EQ(receipt.rfind(GetMsgText("msgDatabaseUnreadable"), 0), 0u) << receipt;
  EXPECT_NE(receipt.find(dir_->File(kServicesFile) + "\" is a FIFO"), std::string::npos) << receipt;
  EXPECT_EQ(receipt.find(GetMsgText("m025")), std::string::npos) << receipt;
}

// A record a dead run left being sent, in a store that is read-only for a
// while: not counted (a caller would come back for it for ever), logged once,
// and handled once the store takes writes again.
TEST_F(SendQueueTest, ARecordThatCannotBeFiledIsNotCountedAndIsLoggedOnce) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  CommandLineMode = true;
  struct Case {
    const char* name;
    bool marked;
    std::string error, line;  // the pass's error and the logged line
    int finalState;
  } cases[] = {
      {"handed over", true, "cannot be filed under Sent", " cannot be filed", msMayHaveBeenSent},
      {"not handed over", false, "cannot be put back in the Outbox", " cannot be put back", msSent},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = Queue("[SMS:1]", {"x"}, mtText, "2026010112003" + std::to_string(n++));
    ASSERT_EQ(DBClaimMessage(id, msQueued, msSending), DBResult::Done);  // a process died here
    if (c.marked) {
      ASSERT_TRUE(MarkHandedOver(id, 1, 0));
    }
    ASSERT_EQ(::chmod(dir_->File(kMessagesFile).c_str(), 0444), 0);     // and the store is read-only
    for (int pass = 0; pass < 3; ++pass) {
      const OutboxPassResult r = queue_.SendOutbox();
      EXPECT_EQ(r.handled, 0);
      EXPECT_FALSE(r.comeBack);
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
      EXPECT_NE(r.error.find("is read-only"), std::string::npos) << r.error;
    }
    const std::string log = dir_->Read("SESSION.LOG");
    const std::string line = "The message " + id + c.line;
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    EXPECT_EQ(Record(id).Sent, msSending);
    EXPECT_TRUE(sender_.calls.empty());
    // Once the store takes writes again, the record is handled.
    ASSERT_EQ(::chmod(dir_->File(kMessagesFile).c_str(), 0600), 0);
    EXPECT_EQ(queue_.SendOutbox().handled, 1);
    EXPECT_EQ(Record(id).Sent, c.finalState);
  }
  EXPECT_EQ(sender_.calls.size(), 1u);
}

TEST_F(SendQueueTest, APassLockThatCannotBeUsedIsAnErrorNotABusyLock) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  const std::string id = Queue("[SMS:1]", {"x"});
  ASSERT_EQ(::mkdir(dir_->File("Outbox.pass.lock").c_str(), 0700), 0);
  const OutboxPassResult r = queue_.SendOutbox();
  EXPECT_FALSE(r.lockBusy);
  EXPECT_FALSE(r.comeBack);
  EXPECT_NE(r.error.find("Outbox.pass.lock\" is a directory"), std::string::npos) << r.error;
  EXPECT_EQ(Record(id).Sent, msQueued);
  EXPECT_TRUE(sender_.calls.empty());
}

// A quit before a record is handed over leaves it queued as it was: the
// next run sends it.
TEST_F(SendQueueTest, TerminatingLeavesTheRestQueuedUntouchedWithoutBoxes) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  const std::string id = Queue("[SMS:1]", {"x"});
  const std::string stored = dir_->Read(kMessagesFile);
  AppTerminating = true;
  const OutboxPassResult r = queue_.SendOutbox();
  EXPECT_EQ(r.handled, 0);
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(dir_->Read(kMessagesFile), stored);
  EXPECT_EQ(Record(id).Sent, msQueued);
  EXPECT_EQ(Record(id).Folder, "Outbox");
  EXPECT_TRUE(ui_.calls.empty());
  EXPECT_TRUE(observer_.failures.empty());
  EXPECT_TRUE(sender_.calls.empty());
  AppTerminating = false;
  queue_.SendOutbox();
  EXPECT_EQ(sender_.calls.size(), 1u);
  EXPECT_EQ(Record(id).Sent, msSent);
}

TEST_F(SendQueueTest, IdlePollRunsAtWaitDepthZeroAndOnlyAfterAChange) {
  AddService("Svc", spInternet, "gw.example");
  Configure(ltInternet, "Svc");
  OutboxIdlePoll poll(queue_);
  const std::string first = Queue("[SMS:1]", {"x"});
  {
    platform::WaitScope inWait;
    poll.HandleOnIdle();
  }
  EXPECT_EQ(Record(first).Sent, msQueued);
  poll.HandleOnIdle();
  EXPECT_EQ(Record(first).Sent, msSent);
  // Within 2000 ms of a handled change nothing runs; an unchanged store runs nothing either.
  const std::string second = Queue("[SMS:2]", {"y"}, mtText, "20260101120004");
  poll.HandleOnIdle();
  EXPECT_EQ(Record(second).Sent, msQueued);
  EXPECT_EQ(sender_.calls.size(), 1u);
}

TEST_F(SendQueueTest, QueueingExpandsContactListsInTheirOrder) {
  AddContact("Ann", "1");
  AddContact("Bob", "2");
  AddContact("Cat", "3");
  ASSERT_EQ(SaveContactList("friends", "", {"Cat", "Ann", "Bob"}), DBResult::Done);
  MessageLineLayout layout;
  layout.linkType = ltModem;
  SendRequest request;
  request.recipient = ">friends";
  request.text = std::string(170, 'z');
  const QueueOutcome outcome = QueueSendRequest(layout, request);
  ASSERT_EQ(outcome.ids.size(), 6u);  // two records each
  EXPECT_TRUE(outcome.errors.empty());
  EXPECT_EQ(Record(outcome.ids[0]).Recipient, "Cat");
  EXPECT_EQ(Record(outcome.ids[2]).Recipient, "Ann");
  EXPECT_EQ(Record(outcome.ids[5]).Recipient, "Bob");
  EXPECT_EQ(outcome.ids[0].substr(0, 14), outcome.ids[5].substr(0, 14));

  request.recipient = ">strangers";
  EXPECT_TRUE(QueueSendRequest(layout, request).ids.empty());
  request.recipient = "[SMS:12;drop]";
  const QueueOutcome refused = QueueSendRequest(layout, request);
  EXPECT_TRUE(refused.ids.empty());
  EXPECT_EQ(refused.errors.size(), 1u);
}

TEST_F(SendQueueTest, AFullStoreQueuesNothingAndSaysWhy) {
  // 999 queued records: nothing sent can make room.
  std::string index, sections;
  for (int i = 0; i < 999; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "20250101000000%03d", i);
    index += std::string(id) + "=#\r\n";
    sections += "[" + std::string(id) + "]\r\nRecipient=x\r\nType=1\r\nSent=0\r\nFolder=Outbox\r\n"
                "NbrMsgLines=0\r\n";
  }
  dir_->Write("Messages.DB", "[Index]\r\n" + index + "[Defaults]\r\n_Entries=999\r\n" + sections);
  DBFlush(fDB->DBMessages);
  MessageLineLayout layout;
  SendRequest request;
  request.recipient = "[SMS:1]";
  request.text = "no room";
  const QueueOutcome outcome = QueueSendRequest(layout, request);
  EXPECT_TRUE(outcome.ids.empty());
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_NE(outcome.errors[0].find("not stored"), std::string::npos) << outcome.errors[0];
}

TEST_F(SendQueueTest, TheMakersGatewayGetsTheAccountKeyAsPassword) {
  TPagerService s;
  s.ServiceName = "Maker";
  s.AccessID = "kzqnet";
  s.AccessPassword = "stored";
  s.Parameter1 = gateway_settings::WebHost();
  s.Parameter3 = "/cgi-bin/sendsms.pl|||||password=&to=&text=&";
  s.Protocol = spInternet;
  ASSERT_EQ(DBAddRecord(fDB->DBPagerService, s), DBResult::Done);
  Configure(ltInternet, "Maker");
  Queue("[SMS:1]", {"x"});
  queue_.SendOutbox();
  ASSERT_EQ(sender_.calls.size(), 1u);
  const std::string key = GetGatewayAccountKey();
  EXPECT_EQ(key.size(), 52u);
  EXPECT_NE(sender_.calls[0].find("|kzqnet||" + key + "|"), std::string::npos) << sender_.calls[0];
  EXPECT_EQ(sender_.calls[0].find("stored"), std::string::npos);
}

TEST_F(SendQueueTest, SerialSendsAfterTheFirstWaitTheConfiguredDelay) {
  AddService("Svc", spUCP);
  Configure(ltDirectLink, "Svc");
  struct Case {
    int delay;
    std::vector<int64_t> sendTimes;
  };
  // The first at once; each later one after the 1000 ms pause of the record
  // before it and a delay of (delay + 1) s. A negative stored delay counts as 0.
  const std::vector<Case> cases = {{2, {0, 4000, 8000}}, {-5, {0, 2000, 4000}}};
  int batch = 0;
  for (const Case& c : cases) {
    SystemConfig.MultipleMsgsDelay = c.delay;
    ++batch;
    for (int i = 0; i < 3; ++i)
      Queue("[SMS:" + std::to_string(i) + "]", {"m"}, mtText,
            "202601011" + std::to_string(batch) + "000" + std::to_string(i));
    // A fake clock: each send notes how long the pass had slept before it.
    int64_t clock = 0;
    std::vector<int64_t> sendTimes;
    // Each case's clock starts again at 0: what the case before left owed
    // to the port is settled first (on the real clock).
    link_spacing::Owe(link_spacing::PortKey("Direct to COM1"), 0);
    platform::SetClockHooks([&] { return clock; }, [&](int ms) { clock += ms; });
    platform::SetPauseScale(1);
    struct TimedSender : FakeSender {
      std::function<void()> onSend;
      bool SendPDU(const std::string& d, const std::string& n, const std::string& m,
                   const std::string& s, const std::string& i, const std::string& p,
                   int32_t t) override {
        onSend();
        return FakeSender::SendPDU(d, n, m, s, i, p, t);
      }
    } timed;
    timed.onSend = [&] { sendTimes.push_back(clock); };
    SendQueue queue(timed);
    queue.SendOutbox();
    // Nothing is waited after the last send: its pause is owed to the port.
    EXPECT_EQ(clock, c.sendTimes.back()) << "delay " << c.delay;
    EXPECT_EQ(link_spacing::Remaining(link_spacing::PortKey("Direct to COM1")), 1000);
    platform::SetPauseScale(0);
    platform::SetClockHooks(nullptr, nullptr);
    EXPECT_EQ(sendTimes, c.sendTimes) << "delay " << c.delay;
  }
}

// A text goes through the store and the pass exactly as typed: blanks at
// either end of a line, a final line end, and a line longer than a stored
// line (the maker's gateway takes parts of 480 characters).
TEST_F(SendQueueTest, TextsReachTheSenderAsTypedThroughTheStore) {
  AddService("(Internet) KZQ Software", spInternet, "gw.example");
  TPagerService gateway;  // its request template: a gateway without one is refused before queueing
  ASSERT_EQ(DBGetRecord(fDB->DBPagerService, "(Internet) KZQ Software", gateway), DBResult::Done);
  gateway.Parameter3 = "/send|/send|/send|/send|user=&api_id=&password=&to=&text=&ringtone=&data=&operator=&from=&";
  ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, "(Internet) KZQ Software", gateway), DBResult::Done);
  Configure(ltInternet, "(Internet) KZQ Software");
  const std::string texts[] = {" two \nlines \n", std::string(300, 'x') + " " + std::string(179, 'y'), "end "};
  for (const std::string& text : texts) {
    SendRequest request;
    request.recipient = "[SMS:1]";
    request.text = text;
    ASSERT_EQ(QueueSendRequest(CurrentMessageLineLayout(), request).ids.size(), 1u);
  }
  queue_.SendOutbox();
  ASSERT_EQ(sender_.calls.size(), std::size(texts));
  for (size_t i = 0; i < std::size(texts); ++i) {
    const std::string& call = sender_.calls[i];
    const size_t from = call.find('|', call.find('|', call.find('|') + 1) + 1) + 1;  // INET|name|number|message
    EXPECT_EQ(call.substr(from, call.find('|', from) - from), platform::ReplaceLineEnds(texts[i], "\r\n"));
  }
}
