// The inbox synchronisation against a simulated phone whose messages gammu
// encoded: what reaches the store, what is erased, the dialogue, refusals.
#include <set>

#include "common/settings.h"
#include "encoding/charset.h"
#include "engine/link_spacing.h"
#include "engine/queue/pass_lock.h"
#include "platform/wait.h"
#include "platform/qt_text.h"
#include "tests/peers/phone_holding.h"
#include "tests/engine/phone/phone_sync_fixture.h"

namespace {

const std::string kDigits200 = [] {
  std::string text;
  for (int i = 0; i < 200; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}();

using PhoneSms = peers::SmsOnPhone;

// Three storages (SM, ME and MT, which lists both) and a dozen PDUs: 7-bit,
// UCS2, a two-part message, a flash message, received and sent.
const std::vector<PhoneSms> kPhone = {
    {"SM", 1, 0, {.number = "+491701111111", .text = "Hello Anna", .stamp = "20240301102030"}},
    {"SM", 2, 3, {.folder = "Sent", .number = "+491701111111", .text = "See you at eight"}},
    {"SM", 3, 1, {.number = "+491701111111", .text = "Hello Anna", .stamp = "20240302080000"}},
    {"SM", 4, 1, {.number = "+491709999999", .text = "Line one\nLine two"}},
    {"ME", 1, 1, {.number = "+491703333333", .text = kDigits200}},  // two parts: 1 and 2
    {"ME", 3, 1, {.number = "+491702222222", .text = "Flash for Bob", .flash = true}},
    {"ME", 4, 0, {.number = "+491702222222", .text = "Grüße aus Köln €", .unicode = true}},
    {"ME", 5, 2, {.folder = "Sent", .number = "+4930123456", .text = "Draft"}},
    {"ME", 6, 1, {.number = "01701234567", .text = "Call me"}},
};

std::string Ansi(const std::string& utf8) { return platform::QStringToAnsi(QString::fromUtf8(utf8.c_str()), 1252); }

const std::vector<std::string> kStoredFromPhone = [] {
  std::vector<std::string> stored = {
      "Inbox|+491703333333|(1/2)" + kDigits200.substr(0, 153),
      "Inbox|+491703333333|(2/2)" + kDigits200.substr(153),
      "Inbox|+491709999999|Line one/Line two",
      "Inbox|01701234567|Call me",
      "Inbox|Anna|Hello Anna",
      "Inbox|Anna|Hello Anna",
      "Inbox|Bob|Flash for Bob",
      "Inbox|Bob|" + Ansi("Grüße aus Köln €"),
      "Sent|Anna|See you at eight",
  };
  std::sort(stored.begin(), stored.end());
  return stored;
}();

// The phone holding the messages (extra ones as PDUs of our own making).
peers::PhoneScript PhoneWith(const std::vector<PhoneSms>& messages,
                             const std::vector<peers::StoredSms>& extraInSm = {}) {
  peers::PhoneScript script = peers::PhoneHolding(messages);
  for (const auto& sms : extraInSm) script.memory.storages["SM"].push_back(sms);
  return script;
}

std::vector<int> Indexes(const std::vector<peers::StoredSms>& messages) {
  std::vector<int> indexes;
  for (const auto& m : messages) indexes.push_back(m.index);
  return indexes;
}

}  // namespace

class InboxSyncTest : public PhoneSyncFixture {
 protected:
  void SetUp() override {
    PhoneSyncFixture::SetUp();
    AddContact("Anna", "+491701111111");
    AddContact("Bob", "01702222222");  // national form: the last nine digits agree
  }
  int32_t Sync(bool erase, bool importSent, void* owner = nullptr, const std::string& speed = "9600") {
    return receiver_->SynchronizeInboxWithMobile(Device(), speed, "", erase, importSent, owner);
  }
};

TEST_F(InboxSyncTest, StoresEachMessageOnceUnderItsNameAndFolderAndASecondRunAddsNothing) {
  StartPhone(PhoneWith(kPhone));
  ASSERT_EQ(Sync(false, true), 1);
  EXPECT_EQ(StoredMessages(), kStoredFromPhone);  // the draft (ME 5) stays on the phone
  EXPECT_TRUE(Logged("9 " + GetMsgText("msgEntriesImported") + " 1 " + GetMsgText("msgDraftsLeft")));
  EXPECT_FALSE(link_->IsOpen());
  // Each copied message names where it came from in its result text.
  const std::vector<std::string> keys = fDB->DBMessages.GetRecordList();
  for (const auto& key : keys) {
    TMessageType record;
    ASSERT_EQ(DBGetRecord(fDB->DBMessages, key, record), DBResult::Done);
    EXPECT_EQ(record.Receipt, (record.Folder == folders::kInbox ? std::string("Inbox") : GetMsgText("msgMsgSent")) +
                                  " => " + Device())
        << key;
  }
  const std::vector<peers::PhoneExchange> dialogue = {
      {"AT", "OK"},           {"AT+CSCS=\"GSM\"", "OK"}, {"AT+CMGF=0", "OK"},
      {"AT+CPMS=?", "OK"},    {"AT+CPMS=\"SM\"", "OK"},  {"AT+CMGL=4", "OK"},
      {"AT+CPMS=\"ME\"", "OK"}, {"AT+CMGL=4", "OK"},      {"AT+CPMS=\"MT\"", "OK"},
      {"AT+CMGL=4", "OK"},
  };
  EXPECT_EQ(phone_->Transcript(), dialogue);

  StartPhone(PhoneWith(kPhone));
  ASSERT_EQ(Sync(false, true), 1);
  EXPECT_EQ(StoredMessages(), kStoredFromPhone);
  EXPECT_TRUE(Logged("0 " + GetMsgText("msgEntriesImported")));
  EXPECT_EQ(phone_->Transcript(), dialogue);
  EXPECT_EQ(phone_->Memory().Messages("SM").size(), 4u);  // nothing erased unasked
}

TEST_F(InboxSyncTest, ErasesOnlyWhatTheStoreNowHoldsAndSkipsUnreadablePdus) {
  const std::string hello = peers::EncodeWithGammu({{.number = "+491701111111", .text = "Hello"}})[0][0];
  std::string unknownCoding = hello;
  unknownCoding.replace(unknownCoding.size() - 28, 2, "0C");  // TP-DCS of a reserved alphabet
  const std::vector<peers::StoredSms> unreadable = {
      {7, 1, hello.substr(0, hello.size() - 4)},                 // cut short
      {8, 1, hello.substr(0, hello.size() - 12) + "FF" + hello.substr(hello.size() - 10)},  // TP-UDL too long
      {9, 0, unknownCoding},
  };
  StartPhone(PhoneWith(kPhone, unreadable));
  ASSERT_EQ(Sync(true, false), 1);

  std::vector<std::string> received;
  for (const auto& m : kStoredFromPhone)
    if (m.rfind("Inbox|", 0) == 0) received.push_back(m);
  EXPECT_EQ(StoredMessages(), received);
  // Stored outgoing messages were not copied, the unreadable ones not read:
  // they stay; the combined storage lists only what is gone by its turn.
  EXPECT_EQ(Indexes(phone_->Memory().Messages("SM")), (std::vector<int>{2, 7, 8, 9}));
  EXPECT_EQ(Indexes(phone_->Memory().Messages("ME")), (std::vector<int>{5}));
  for (const char* index : {"SM 7", "SM 8", "SM 9", "MT 7", "MT 8", "MT 9"})
    EXPECT_TRUE(Logged(GetMsgText("msgMessageNotReadable") + " " + index)) << index;
  // What MT lists again was erased through SM and ME already.
  EXPECT_EQ(CommandsAfterAt(),
            (std::vector<std::string>{"AT+CSCS=\"GSM\"", "AT+CMGF=0", "AT+CPMS=?", "AT+CPMS=\"SM\"", "AT+CMGL=4",
                                      "AT+CPMS=\"ME\"", "AT+CMGL=4", "AT+CPMS=\"MT\"", "AT+CMGL=4",
                                      "AT+CPMS=\"SM\"", "AT+CMGD=1", "AT+CMGD=3", "AT+CMGD=4",
                                      "AT+CPMS=\"ME\"", "AT+CMGD=1", "AT+CMGD=2", "AT+CMGD=3", "AT+CMGD=4",
                                      "AT+CMGD=6"}));
  EXPECT_FALSE(Logged(GetMsgText("msgCouldNotEraseEntry")));
  EXPECT_TRUE(Logged("8 " + GetMsgText("msgEntriesImported") + " 3 " + GetMsgText("msgMessagesNotCopied")));
}

// A combined storage that lists the messages of SM and ME again under their
// own index numbers: erasing there by index would hit another storage's
// message, so a message goes only through the first storage that listed it,
// and an index MT lists twice is never erased.
TEST_F(InboxSyncTest, ErasesThroughTheStorageThatListedTheMessageWhenIndexesOverlap) {
  const std::vector<PhoneSms> phone = {
      {"SM", 1, 1, {.number = "+491701111111", .text = "received in SM"}},
      {"SM", 2, 3, {.folder = "Sent", .number = "+4930123456", .text = "sent from SM"}},
      {"ME", 1, 3, {.folder = "Sent", .number = "+4930123456", .text = "sent from ME"}},
      {"ME", 2, 1, {.number = "+491702222222", .text = "received in ME"}},
  };
  struct Row {
    const char* name;
    std::set<std::string> unselectable;
    std::vector<int> smAfter, meAfter;
    std::vector<std::string> erasing;
  };
  const Row rows[] = {
      {"every storage selectable", {}, {2}, {1},
       {"AT+CPMS=\"SM\"", "AT+CMGD=1", "AT+CPMS=\"ME\"", "AT+CMGD=2"}},
      // SM's messages come only through MT, where each index stands twice.
      {"SM not selectable", {"SM"}, {1, 2}, {1}, {"AT+CPMS=\"ME\"", "AT+CMGD=2"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    peers::PhoneScript script = PhoneWith(phone);
    script.memory.combinedOffset = 0;
    script.memory.unselectable = row.unselectable;
    StartPhone(script);
    ASSERT_EQ(Sync(true, false), 1);
    EXPECT_EQ(StoredMessages(), (std::vector<std::string>{"Inbox|Anna|received in SM", "Inbox|Bob|received in ME"}));
    EXPECT_EQ(Indexes(phone_->Memory().Messages("SM")), row.smAfter);
    EXPECT_EQ(Indexes(phone_->Memory().Messages("ME")), row.meAfter);
    const auto commands = CommandsAfterAt();
    const auto listed = std::find(commands.rbegin(), commands.rend(), "AT+CMGL=4").base();
    EXPECT_EQ(std::vector<std::string>(listed, commands.end()), row.erasing);
  }
  EXPECT_TRUE(Logged(GetMsgText("msgCouldNotEraseEntry") + "MT 1"));
}

// With erasing on, a draft and a message of 8-bit data (a ring tone, data
// for a port) are not erased either: none of them is in the store.
TEST_F(InboxSyncTest, DraftsAndBinaryMessagesAreNeverErased) {
  const std::vector<PhoneSms> phone = {
      {"SM", 1, 1, {.number = "+491701111111", .text = "Hello Anna"}},
      {"SM", 2, 2, {.folder = "Sent", .number = "+4930123456", .text = "Draft"}},
      {"SM", 3, 1, {.number = "+491705555555", .data = "024A3A5D85B185CD95CC04", .udh = "06050415810000"}},
      {"SM", 4, 1, {.number = "+491705555555", .data = "30000102", .udh = "0605040B8423F0"}},  // WAP push port
      {"ME", 1, 3, {.folder = "Sent", .number = "+4930123456", .data = "0102"}},
  };
  StartPhone(PhoneWith(phone));
  ASSERT_EQ(Sync(true, true), 1);
  EXPECT_EQ(StoredMessages(), (std::vector<std::string>{"Inbox|Anna|Hello Anna"}));
  EXPECT_EQ(Indexes(phone_->Memory().Messages("SM")), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(Indexes(phone_->Memory().Messages("ME")), (std::vector<int>{1}));
  EXPECT_TRUE(Logged("1 " + GetMsgText("msgEntriesImported") + " 3 " + GetMsgText("msgBinaryMessagesLeft") + " " +
                     GetMsgText("msgBinaryData") + ", " + GetMsgText("msgBinaryRingTone") + " 1 " +
                     GetMsgText("msgDraftsLeft")));
}

// A delivery report in the phone's store is no text: it is not stored (read
// as a DELIVER it gave a junk message), nor is a listing of zero octets; both
// stay on the phone, and the box says how many were not copied.
TEST_F(InboxSyncTest, StatusReportsAndUnreadableListingsStayOnThePhoneAndTheBoxCountsThem) {
  const auto pdus = peers::EncodeWithGammu({{.number = "+491701111111", .text = "Hello Anna"},
                                            {.folder = "StatusReport", .number = "+491701111111", .text = ""}});
  const std::vector<peers::StoredSms> extra = {{2, 1, pdus[1][0]}, {3, 0, std::string(10000, '0')}};
  peers::PhoneScript script = PhoneWith({}, extra);
  script.memory.storages["SM"].insert(script.memory.storages["SM"].begin(), {1, 1, pdus[0][0]});
  StartPhone(script);  // MT lists all three again
  ASSERT_EQ(Sync(true, true, &owner_), 1);
  EXPECT_EQ(StoredMessages(), (std::vector<std::string>{"Inbox|Anna|Hello Anna"}));
  EXPECT_EQ(Indexes(phone_->Memory().Messages("SM")), (std::vector<int>{2, 3}));
  EXPECT_TRUE(Logged(GetMsgText("msgStatusReportNotCopied") + " SM 2"));
  EXPECT_TRUE(Logged(GetMsgText("msgMessageNotReadable") + " SM 3"));
  ASSERT_EQ(ui_.calls.size(), 2u);
  EXPECT_EQ(ui_.calls[1].text,
            "1 " + GetMsgText("msgEntriesImported") + "\n2 " + GetMsgText("msgMessagesNotCopied"));
  EXPECT_EQ(ui_.calls[1].flags, platform::kBoxOk | platform::kBoxIconWarning);
}

TEST_F(InboxSyncTest, RefusalsEndTheRunWithTheirTextAndAClosedPort) {
  const std::string noPhone = GetMsgText("msgNoCompatibleMobilePhone") + " => ";
  struct Row {
    const char* name;
    std::function<void(peers::PhoneScript&)> script;
    std::string text;  // noPhone is followed by the device
    const char* lastCommand;
  };
  const Row rows[] = {
      {"no answer to AT", [](auto& s) { s.atReply = "ERROR"; }, noPhone, "AT"},
      {"character set refused, list given", [](auto& s) { s.acceptedSets = {}; },
       GetMsgText("msgCSNotSupported") + "\"GSM\",\"IRA\",\"UCS2\"", "AT+CSCS=?"},
      {"character set and list refused",
       [](auto& s) {
         s.acceptedSets = {};
         s.setList = "ERROR";
       },
       noPhone, "AT+CSCS=?"},
      {"PDU mode refused", [](auto& s) { s.cmgfReply = "ERROR"; }, noPhone, "AT+CMGF=0"},
      {"no storages", [](auto& s) { s.memory.storageList = "+CPMS: (),(),()"; }, noPhone, "AT+CPMS=?"},
      {"storage question refused", [](auto& s) { s.memory.storageList = "ERROR"; }, noPhone, "AT+CPMS=?"},
      {"no storage selectable", [](auto& s) { s.memory.unselectable = {"SM", "ME", "MT"}; }, noPhone,
       "AT+CPMS=\"MT\""},
      {"every listing ERROR", [](auto& s) { s.memory.listingErrors = {"SM", "ME", "MT"}; }, noPhone, "AT+CMGL=4"},
  };
  const peers::PhoneScript oneMessage = PhoneWith({kPhone[0]});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    peers::PhoneScript script = oneMessage;
    row.script(script);
    StartPhone(script);
    EXPECT_EQ(Sync(true, true), -1);
    const std::string text = row.text == noPhone ? noPhone + Device() : row.text;
    EXPECT_TRUE(Logged(text)) << text;
    EXPECT_FALSE(link_->IsOpen());
    EXPECT_EQ(phone_->Commands().back(), row.lastCommand);
    EXPECT_TRUE(StoredMessages().empty());
  }
  ASSERT_EQ(receiver_->SynchronizeInboxWithMobile("(None)", "9600", "", false, true, nullptr), -1);
  EXPECT_TRUE(Logged(GetMsgText("msgDeviceDoesNotExist") + " => (None)"));
}

TEST_F(InboxSyncTest, PassesOverAStorageThatCannotBeSelectedAndGoesOnAfterAListingError) {
  peers::PhoneScript script = PhoneWith(kPhone);
  script.memory.unselectable = {"SM"};
  script.memory.listingErrors = {"ME"};
  StartPhone(script);
  ASSERT_EQ(Sync(false, true), 1);
  EXPECT_EQ(StoredMessages(), kStoredFromPhone);  // MT lists them all
  EXPECT_EQ(CommandsAfterAt(), (std::vector<std::string>{"AT+CSCS=\"GSM\"", "AT+CMGF=0", "AT+CPMS=?",
                                                         "AT+CPMS=\"SM\"", "AT+CPMS=\"ME\"", "AT+CMGL=4",
                                                         "AT+CPMS=\"MT\"", "AT+CMGL=4"}));
  EXPECT_TRUE(Logged(GetMsgText("msgNoCompatibleMobilePhone") + " => " + Device()));
}

TEST_F(InboxSyncTest, ASingleStorageIsListedAloneAndHeadersWithBlanksMatchNoStatus) {
  peers::PhoneScript script = PhoneWith(kPhone);
  script.memory.storageList = "+CPMS: (\"SM\"),(\"SM\"),(\"SM\")";
  script.memory.blanksInHeaders = true;  // "+CMGL: 1, 0, ,24"
  StartPhone(script);
  ASSERT_EQ(Sync(true, true), 1);
  EXPECT_TRUE(StoredMessages().empty());
  EXPECT_EQ(CommandsAfterAt(), (std::vector<std::string>{"AT+CSCS=\"GSM\"", "AT+CMGF=0", "AT+CPMS=?",
                                                         "AT+CPMS=\"SM\"", "AT+CMGL=4"}));
  EXPECT_TRUE(Logged("0 " + GetMsgText("msgEntriesImported")));
}

TEST_F(InboxSyncTest, EachCharacterSetSelectsItsPhoneName) {
  const char* names[] = {"GSM", "8859-1", "IRA", "PCCP437", "PCDN", "UCS2", "UCS2", "UCS2", "UCS2", "UCS2", "UCS2"};
  for (int set = 0; set <= 10; ++set) {
    SCOPED_TRACE(set);
    SystemConfig.CharacterSet = set;
    StartPhone({});
    EXPECT_EQ(Sync(false, true), 1);
    EXPECT_EQ(CommandsAfterAt().front(), "AT+CSCS=\"" + std::string(names[set]) + "\"");
  }
  SystemConfig.CharacterSet = 11;  // no set: nothing to select, the phone's list is shown
  StartPhone({});
  EXPECT_EQ(Sync(false, true), -1);
  EXPECT_EQ(CommandsAfterAt(), (std::vector<std::string>{"AT+CSCS=?", "AT+CSCS=?"}));
}

TEST_F(InboxSyncTest, AFullStoreStopsTheCopyingAndErasesNothing) {
  std::vector<NewMessage> received(999, NewMessage{"Carol", {"old"}, 1});
  ASSERT_EQ(AddMessagesToDB("20230101000000", received, folders::kInbox).size(), 999u);
  StartPhone(PhoneWith(kPhone));
  EXPECT_EQ(Sync(true, true), -1);
  EXPECT_TRUE(Logged(GetMsgText("msgMessageStoreFull") + " 0 " + GetMsgText("msgEntriesImported")));
  EXPECT_FALSE(link_->IsOpen());
  EXPECT_EQ(phone_->Commands().back(), "AT+CMGL=4");
  EXPECT_EQ(phone_->Memory().Messages("SM").size(), 4u);
}

TEST_F(InboxSyncTest, ASpeedThatIsNoNumberFailsBeforeThePortOpens) {
  StartPhone({});
  for (const char* speed : {"", "fast", "9600x", "-9600", "1e99", "0"}) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(Sync(false, true, nullptr, speed), -1);
    EXPECT_TRUE(Logged(GetMsgText("msgBadPortSpeed") + " => " + speed));
    EXPECT_FALSE(link_->IsOpen());
  }
  EXPECT_TRUE(phone_->Commands().empty());
  EXPECT_EQ(Sync(false, true, nullptr, "9600.9"), 1);  // the fraction is cut off
}

TEST_F(InboxSyncTest, IsRefusedWhileTheLinkIsBusyAndKeepsSendsWaitingWhileItRuns) {
  StartPhone(PhoneWith(kPhone));
  {
    SerialPortLock port(ApplicationDir, Device());  // a send through the phone runs (here or in another process)
    ASSERT_TRUE(port.Held());
    EXPECT_EQ(Sync(false, true), -1);
    EXPECT_TRUE(Logged(GetMsgText("msgSerialLinkBusy")));
    EXPECT_TRUE(phone_->Commands().empty());
  }
  bool passCouldRun = true;
  int nestedInbox = 0;
  bool nestedPhoneBook = true;
  status_.onMark = [&] {
    if (status_.marks != 1) return;
    passCouldRun = SerialPortLock(ApplicationDir, Device()).Held();
    nestedInbox = receiver_->SynchronizeInboxWithMobile(Device(), "9600", "", false, true, &owner_);
    nestedPhoneBook = receiver_->SynchronizeAddressbookWithMobile(Device(), "9600", "", 1, nullptr);
  };
  EXPECT_EQ(Sync(false, true, &owner_), 1);
  EXPECT_FALSE(passCouldRun);
  EXPECT_EQ(nestedInbox, -1);
  EXPECT_FALSE(nestedPhoneBook);
  EXPECT_EQ(StoredMessages(), kStoredFromPhone);
  // The question, the nested question and refusal, the outcome.
  ASSERT_EQ(ui_.calls.size(), 4u);
  EXPECT_EQ(ui_.calls[1].text, GetMsgText("msgPleaseMakeSure"));
  EXPECT_EQ(ui_.calls[2].text, GetMsgText("msgSerialLinkBusy"));
  EXPECT_EQ(ui_.sendCouldRun, (std::vector<bool>{true, false, false, true}));
  EXPECT_TRUE(SerialPortLock(ApplicationDir, Device()).Held());  // free again
}

// A pass through a gateway never touches the port: the phone is read while
// it runs, and the pass may go on meanwhile.
TEST_F(InboxSyncTest, AGatewaySendKeepsNoPhoneFromBeingRead) {
  StartPhone(PhoneWith(kPhone));
  OutboxPassLock pass(ApplicationDir);
  ASSERT_TRUE(pass.Held());
  EXPECT_EQ(Sync(false, true), 1);
  EXPECT_FALSE(Logged(GetMsgText("msgSerialLinkBusy")));
  EXPECT_EQ(StoredMessages(), kStoredFromPhone);
}

TEST_F(InboxSyncTest, InteractiveRunsAskFirstShowMarksAndTheOutcome) {
  StartPhone(PhoneWith(kPhone));
  ui_.boxAnswers = {platform::kIdCancel};
  EXPECT_EQ(Sync(false, true, &owner_), -1);
  EXPECT_TRUE(Logged(GetMsgText("msgActionCanceled")));
  EXPECT_TRUE(phone_->Commands().empty());
  EXPECT_TRUE(status_.events.empty());
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0].caption, GetMsgText("msgConfirm"));
  EXPECT_EQ(ui_.calls[0].text, GetMsgText("msgPleaseMakeSure"));
  EXPECT_EQ(ui_.calls[0].flags, platform::kBoxOkCancel | platform::kBoxIconInformation);

  ui_.calls.clear();
  ASSERT_EQ(Sync(true, true, &owner_), 1);
  // Opening, character set, PDU mode; two for each of 3 storages; one for
  // each of 18 listed messages copied (not for the draft ME 5, listed
  // twice); one for each of 9 erase commands (what MT lists again goes
  // through SM and ME).
  EXPECT_EQ(status_.marks, 3 + 2 * 3 + 18 + 9);
  EXPECT_EQ(status_.events, (std::vector<std::string>{"show", "close"}));
  ASSERT_EQ(ui_.calls.size(), 2u);
  // Sends are held back only while the phone is read, not while a box waits.
  EXPECT_EQ(ui_.sendCouldRun, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(ui_.calls[1].caption, GetMsgText("msgImportExport"));
  EXPECT_EQ(ui_.calls[1].text, "9 " + GetMsgText("msgEntriesImported") + "\n1 " + GetMsgText("msgDraftsLeft"));
  EXPECT_EQ(ui_.calls[1].flags, platform::kBoxOk | platform::kBoxIconWarning);

  // A failure closes the window before its box.
  ui_.calls.clear();
  status_.events.clear();
  peers::PhoneScript script;
  script.acceptedSets = {};
  StartPhone(script);
  EXPECT_EQ(Sync(false, true, &owner_), -1);
  EXPECT_EQ(status_.events, (std::vector<std::string>{"show", "close"}));
  ASSERT_EQ(ui_.calls.size(), 2u);
  EXPECT_EQ(ui_.calls[1].caption, GetMsgText("msgError"));
  EXPECT_EQ(ui_.calls[1].text, GetMsgText("msgCSNotSupported") + "\n\"GSM\",\"IRA\",\"UCS2\"");
  EXPECT_EQ(ui_.calls[1].flags, platform::kBoxOk | platform::kBoxIconWarning);
  EXPECT_EQ(ui_.sendCouldRun, std::vector<bool>(5, true));

  // A phone that names no set gets no dangling "It offers:".
  ui_.calls.clear();
  script.setList = "+CSCS: ()\r\n\r\nOK";
  StartPhone(script);
  EXPECT_EQ(Sync(false, true, &owner_), -1);
  ASSERT_EQ(ui_.calls.size(), 2u);
  EXPECT_EQ(ui_.calls[1].text, GetMsgText("msgCSNotSupportedNoList"));
}

// A send owes the port its pause instead of waiting it out: a synchronisation
// that follows at once talks to the phone only once the pause is over.
TEST_F(InboxSyncTest, WaitsOutThePauseASendLeftOnThePortBeforeItsFirstCommand) {
  StartPhone(PhoneWith({}));
  platform::SetPauseScale(1);
  const int64_t owedAt = platform::MonotonicMs();
  link_spacing::Owe(link_spacing::PortKey(Device()), 300);
  const int32_t result = Sync(false, false);
  platform::SetPauseScale(0);
  ASSERT_EQ(result, 1);
  const auto times = phone_->CommandTimesMs();
  ASSERT_FALSE(times.empty());
  EXPECT_GE(times.front() - owedAt, 300);
}

// A received text whose letters the code page in force cannot hold is not
// stored changed nor counted as copied: it stays on the phone (even when
// copied messages are erased), the box counts it apart and names the set
// that holds it, and a sync under that set copies it. Letters the code page
// holds are stored as themselves.
TEST_F(InboxSyncTest, TextsTheCodePageCannotHoldStayOnThePhoneUntilTheirSetIsChosen) {
  const std::vector<PhoneSms> phone = {
      {"SM", 1, 1, {.number = "+491701111111", .text = "Привет, мир", .unicode = true}},
      {"SM", 2, 1, {.number = "+491702222222", .text = "café £ Ä €"}},
  };
  const std::string imported = GetMsgText("msgEntriesImported");
  const std::string leftApart = GetMsgText("msgMessagesNotInCodePage") + " " + GetMsgText("msgChooseCharacterSet") + " ";
  struct Step {
    int set;
    std::vector<std::string> stored;  // after the step
    std::vector<int> left;            // indexes left in SM
    std::string box;
  } steps[] = {
      {csGSM, {"Inbox|Bob|caf\xE9 \xA3 \xC4 \x80"}, {1},
       "1 " + imported + "\n1 " + leftApart + CharacterSetListText(csCyrillic) + "."},
      {csCyrillic,
       {"Inbox|Anna|\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", "Inbox|Bob|caf\xE9 \xA3 \xC4 \x80"}, {}, "1 " + imported},
  };
  StartPhone(PhoneWith(phone));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.set);
    SystemConfig.CharacterSet = step.set;
    testsupport::ScopedCodePage page(CharacterSetCodePage(step.set));
    ui_.calls.clear();
    ASSERT_EQ(Sync(true, true, &owner_), 1);
    EXPECT_EQ(StoredMessages(), step.stored);
    EXPECT_EQ(Indexes(phone_->Memory().Messages("SM")), step.left);
    ASSERT_FALSE(ui_.calls.empty());
    EXPECT_EQ(ui_.calls.back().text, step.box);
    const unsigned icon = step.left.empty() ? platform::kBoxIconInformation : platform::kBoxIconWarning;
    EXPECT_EQ(ui_.calls.back().flags, platform::kBoxOk | icon);
  }

  // Under the Cyrillic set the Latin letters of a text are not turned into
  // Cyrillic ones: the text waits for the Latin set.
  StartPhone(PhoneWith({phone[1]}));
  ui_.calls.clear();
  testsupport::ScopedCodePage cyrillic(1251);
  ASSERT_EQ(Sync(false, true, &owner_), 1);
  EXPECT_EQ(ui_.calls.back().text, "0 " + imported + "\n1 " + leftApart + CharacterSetListText(csISO8859_1) + ".");
}

// "Not copied" counts the messages left on the phone, by storage and index:
// identical unreadable messages each count, the combined storage's repeats
// of them do not, and a header with blanks around its status counts too.
TEST_F(InboxSyncTest, TheBoxCountsEachMessageLeftOnThePhoneOnce) {
  const std::string unreadable(40, '0');
  const auto hello = peers::EncodeWithGammu({{.number = "+491701111111", .text = "Hello Anna"}})[0][0];
  struct Case {
    const char* name;
    std::function<void(peers::PhoneScript&)> script;
    std::string box;
  } cases[] = {
      {"four alike in SM and ME, listed again by MT",
       [&](peers::PhoneScript& s) {
         s.memory.storages["SM"] = {{1, 1, unreadable}, {2, 1, unreadable}};
         s.memory.storages["ME"] = {{1, 1, unreadable}, {2, 0, unreadable}};
       },
       "0 " + GetMsgText("msgEntriesImported") + "\n4 " + GetMsgText("msgMessagesNotCopied")},
      {"headers with blanks",
       [&](peers::PhoneScript& s) {
         s.memory.storageList = "+CPMS: (\"SM\"),(\"SM\"),(\"SM\")";
         s.memory.blanksInHeaders = true;
         s.memory.storages["SM"] = {{11, 1, hello}, {12, 0, hello}};
       },
       "0 " + GetMsgText("msgEntriesImported") + "\n2 " + GetMsgText("msgMessagesNotCopied")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peers::PhoneScript script;
    c.script(script);
    StartPhone(script);
    ui_.calls.clear();
    ASSERT_EQ(Sync(true, true, &owner_), 1);
    ASSERT_FALSE(ui_.calls.empty());
    EXPECT_EQ(ui_.calls.back().text, c.box);
    EXPECT_EQ(ui_.calls.back().flags, platform::kBoxOk | platform::kBoxIconWarning);
  }
}
