// Synchronize Inbox in the configuration window's Messages tab, against a
// simulated phone whose messages python-gammu encoded: what the closing box
// says, what the folders then list, and what a second copy adds.
#include <QTabWidget>
#include <algorithm>

#include "engine/phone/sms_receiver.h"
#include "engine/serial/serial_com.h"
#include "storage/databases_internal.h"
#include "tests/peers/phone_holding.h"
#include "tests/peers/gammu_messages.h"
#include "tests/peers/gsm_phone.h"
#include "tests/ui/messages/messages_fixture.h"
#include "ui/config/config_form.h"
#include "ui/config/config_windows.h"

namespace {

// A message on the phone: its storage, index, +CMGL status and contents.
using OnPhone = peers::SmsOnPhone;

// A ring tone's user data header (destination port 5505) and the start of
// its ringing-tone programming data.
constexpr char kRingToneHeader[] = "06050415810000";
constexpr char kRingTone[] = "024A3A5D85B185CD95CC0400A11E59A4C4A4CC52C4D42C92C54C0000";

class PhoneSyncWindowTest : public MessagesTabTest {
 protected:
  void SetUp() override {
    MessagesTabTest::SetUp();
    SystemConfig.LinkType = ltModem;  // no delivery-report request
    SystemConfig.CharacterSet = 0;
    link_ = std::make_unique<TSerialCom>(0);
    receiver_ = std::make_unique<TSMSReceiver>(link_.get(), 0);
    SMSReceiver = receiver_.get();
  }
  void TearDown() override {
    windows_.reset();
    SMSReceiver = nullptr;
    receiver_.reset();
    link_.reset();
    device_.reset();
    MessagesTabTest::TearDown();
  }

  // The phone holds the messages (MT lists SM's and ME's again); the
  // configuration names its device.
  void StartPhone(const std::vector<OnPhone>& messages) {
    device_.reset();
    phone_ = std::make_shared<peers::GsmPhone>(peers::PhoneHolding(messages));
    device_ = std::make_unique<peers::PtySimulator>(phone_);
    SystemConfig.MobilePort = device_->DevicePath();
  }

  ConfigForm& Config() {
    if (!windows_) windows_ = std::make_unique<ConfigWindows>();
    return windows_->Config();
  }
  MessagesTab& Page() { return *dynamic_cast<MessagesTab*>(Config().Page(ConfigForm::kMessages)); }

  // The user opens the Messages tab, presses Synchronize Inbox and
  // confirms the question; returns the closing box's text.
  std::string Synchronize() {
    Config().TTab->setCurrentIndex(ConfigForm::kMessages);
    Config().show();
    ui_.calls.clear();
    Page().bSynchronizeInbox->click();
    const std::vector<std::string> boxes = Boxes();
    EXPECT_EQ(boxes.size(), 2u);
    return boxes.empty() ? "" : boxes.back();
  }
  // The rows the folder lists when the user selects it, as "recipient|text|result".
  std::vector<std::string> Listed(int node) {
    MessagesTab& page = Page();
    page.twMainSelection->setCurrentItem(page.twMainSelection->ItemAt(node));
    std::vector<std::string> rows;
    for (int i = 0; i < page.lvMessages->topLevelItemCount(); ++i) {
      const TMessageType m = Stored(RowMessageId(page.lvMessages->topLevelItem(i)));
      rows.push_back(m.Recipient + "|" + m.Message[0] + "|" + m.Receipt);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  void AddContact(const std::string& name, const std::string& number) {
    TAddressBook entry;
    entry.Name = name;
    entry.Number = number;
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, entry), DBResult::Done);
  }
  std::string Imported(int n) { return std::to_string(n) + " " + GetMsgText("msgEntriesImported"); }
  std::string Log() const { return dir_->Read("SESSION.LOG"); }

  std::unique_ptr<TSerialCom> link_;
  std::unique_ptr<TSMSReceiver> receiver_;
  std::shared_ptr<peers::GsmPhone> phone_;
  std::unique_ptr<peers::PtySimulator> device_;
  std::unique_ptr<ConfigWindows> windows_;
};

// A draft the phone holds was never sent: it is not filed in Sent as sent.
// A ring tone or other 8-bit data is no text: stored as text it would be
// garbled. Both stay on the phone, and the box counts them apart, each once
// although MT lists it again.
TEST_F(PhoneSyncWindowTest, DraftsAndBinaryMessagesStayOnThePhoneAndTheBoxSaysWhatTheyAre) {
  AddContact("Anna", "+491701111111");
  StartPhone({
      {"SM", 1, 1, {.number = "+491701111111", .text = "Hello Anna"}},
      {"SM", 2, 2, {.folder = "Sent", .number = "+4930123456", .text = "Not sent yet"}},
      {"SM", 3, 3, {.folder = "Sent", .number = "+4930123456", .text = "See you at eight"}},
      {"ME", 1, 1, {.number = "+491705555555", .data = kRingTone, .udh = kRingToneHeader}},
      {"ME", 2, 0, {.number = "+491705555555", .data = "00FF10203040"}},
  });
  const std::string device = SystemConfig.MobilePort;
  EXPECT_EQ(Synchronize(), Imported(2) + "\n2 " + GetMsgText("msgBinaryMessagesLeft") + " " +
                               GetMsgText("msgBinaryData") + ", " + GetMsgText("msgBinaryRingTone") + "\n1 " +
                               GetMsgText("msgDraftsLeft"));
  EXPECT_EQ(Listed(kSentNode), (std::vector<std::string>{"+4930123456|See you at eight|" +
                                                         GetMsgText("msgMsgSent") + " => " + device}));
  EXPECT_EQ(Listed(kInboxNode), (std::vector<std::string>{"Anna|Hello Anna|Inbox => " + device}));
  EXPECT_EQ(phone_->Memory().Messages("SM").size(), 3u);
  EXPECT_EQ(phone_->Memory().Messages("ME").size(), 2u);
  const std::string log = Log();
  EXPECT_NE(log.find(GetMsgText("msgDraftNotCopied") + " SM 2"), std::string::npos) << log;
  EXPECT_NE(log.find(GetMsgText("msgBinaryNotCopied") + " " + GetMsgText("msgBinaryRingTone") + ", ME 1"),
            std::string::npos)
      << log;
}

// A text of more than 100 lines is stored whole (its lines from the 100th on
// joined into the last one), once, although SM and MT both list it; a second
// copy adds nothing.
TEST_F(PhoneSyncWindowTest, ATextOfMoreThanAHundredLinesIsStoredWholeAndOnlyOnce) {
  const std::string text = "Top\n" + std::string(110, '\n') + "tail one\ntail two";
  StartPhone({{"SM", 1, 1, {.number = "+491705555555", .text = text}}});
  EXPECT_EQ(Synchronize(), Imported(1));
  ASSERT_EQ(Listed(kInboxNode).size(), 1u);
  const std::string id = RowMessageId(Page().lvMessages->topLevelItem(0));
  const TMessageType stored = Stored(id);
  ASSERT_EQ(stored.NbrMsgLines, TMessageType::kMaxLines);
  const std::vector<std::string> lines = GetMessageLines(id, TMessageType::kMaxLines);
  EXPECT_EQ(lines.front(), "Top");
  EXPECT_EQ(lines.back(), "tail one tail two");

  EXPECT_EQ(Synchronize(), Imported(0));
  EXPECT_EQ(Listed(kInboxNode).size(), 1u);
}

// The same message is the same message under the sender's number and under
// the name the address book gives that number since.
TEST_F(PhoneSyncWindowTest, ASenderAddedToTheAddressBookDoesNotBringHisMessagesInAgain) {
  StartPhone({{"SM", 1, 1, {.number = "+491705555555", .text = "It is Carl"}},
              {"ME", 1, 3, {.folder = "Sent", .number = "+491705555555", .text = "Hi Carl"}}});
  EXPECT_EQ(Synchronize(), Imported(2));
  AddContact("Carl", "01705555555");  // the national form of his number
  EXPECT_EQ(Synchronize(), Imported(0));
  EXPECT_EQ(Listed(kInboxNode).size(), 1u);
  EXPECT_EQ(Listed(kSentNode).size(), 1u);
  // An entry whose number matches more closely names him anew: still the same messages.
  AddContact("Carl B", "+491705555555");
  EXPECT_EQ(Synchronize(), Imported(0));
}

// A store at its 999 records makes room by deleting old sent messages: the
// box and the log say how many went.
TEST_F(PhoneSyncWindowTest, ACopyIntoAFullStoreSaysHowManySentMessagesWereDeleted) {
  std::vector<NewMessage> sent(999, NewMessage{"+4930123456", {"old"}, mtText, "Message sent"});
  DBResult outcome = DBResult::Error;
  ASSERT_EQ(AddMessagesToDB("20200101000000", sent, folders::kSent, &outcome).size(), 999u);
  StartPhone({{"SM", 1, 1, {.number = "+491705555555", .text = "New one"}}});
  EXPECT_EQ(Synchronize(), Imported(1) + "\n100 " + GetMsgText("msgSentPurged"));
  EXPECT_EQ(Listed(kInboxNode).size(), 1u);
  Page().twMainSelection->setCurrentItem(Page().twMainSelection->ItemAt(kSentNode));
  EXPECT_EQ(Page().lvMessages->topLevelItemCount(), 899);
  EXPECT_NE(Log().find(storage_detail::PurgedLine(100)), std::string::npos) << Log();
}

}  // namespace
