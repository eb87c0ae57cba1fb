#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "tests/support/gateway_service.h"
#include "engine/internet/inet_com.h"
#include "engine/queue/idle_poll.h"
#include "engine/queue/send_queue_sender.h"
#include "engine/serial/serial_com.h"
#include "engine/sms_sender.h"
#include "storage/address_book.h"
#include "storage/message_store.h"
#include "tools/art/gif_writer.h"
#include "tests/peers/http_test_server.h"
#include "tests/ui/ui_fixture.h"
#include "ui/send/send_form.h"
#include "ui/send/send_logic.h"

namespace {

struct Report {
  std::string id;
  int state;
  std::string folder;
};
struct ListObserver : MsgChangeObserver {
  std::vector<Report> reports;
  void ShowMsgChangeInList(const std::string& id, int state, const std::string& folder, const std::string&) override {
    reports.push_back({id, state, folder});
  }
};

class SendFormTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    AddEntry("Anna", "+4917011111");
    AddEntry("bert", "+4917022222");
    AddEntry("Carl", "+4917033333");
    ASSERT_EQ(SaveContactList("Team", "", {"Anna", "bert", "Carl"}), DBResult::Done);
    form_.observer = &observer_;
  }
  void AddEntry(const std::string& name, const std::string& number) {
    TAddressBook a;
    a.Name = name;
    a.Number = number;
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, a), DBResult::Done);
  }
  // Opens the dialog for a composition (without its own event loop) and presses Send.
  void Send(const Composition& c, const QString& recipient, const QString& number = QString(), bool keepNumber = false) {
    ui_.calls.clear();
    form_.Prepare(c, false);
    form_.FormActivate();
    form_.cbRecipients->setCurrentText(recipient);
    if (!keepNumber) form_.tbNumber->setText(number);
    form_.bOKClick();
  }
  std::string NumberOf(const std::string& name) {
    TAddressBook a;
    return DBGetRecord(fDB->DBAddressBook, name, a) == DBResult::Done ? a.Number : "(none)";
  }
  TMessageType Record(const std::string& id) {
    TMessageType m;
    DBGetRecord(fDB->DBMessages, id, m);
    return m;
  }
  static Composition Text(const std::string& text) {
    Composition c;
    c.text = text;
    return c;
  }

  SendForm form_;
  ListObserver observer_;
};

TEST_F(SendFormTest, RecipientListHoldsListsAndNamesSortedWithoutCase) {
  form_.Prepare(Text("x"), false);
  form_.FormActivate();
  QStringList items;
  for (int i = 0; i < form_.cbRecipients->count(); ++i) items << form_.cbRecipients->itemText(i);
  EXPECT_EQ(items, (QStringList{">Team", "Anna", "bert", "Carl"}));
  EXPECT_EQ(HelpTopic, "idh_how_do_i_send_a_message");
  form_.cbRecipients->setCurrentText("bert");
  EXPECT_EQ(form_.tbNumber->text(), "+4917022222");
  form_.cbRecipients->setCurrentText(">Team");
  EXPECT_FALSE(form_.tbNumber->isVisibleTo(&form_));
}

TEST_F(SendFormTest, ChecksKeepTheDialogOpenAndStoreNothing) {
  struct Case {
    QString recipient, number;
    std::vector<int> answers;
    std::string box;
  };
  const Case cases[] = {
      {"", "+491", {}, "m005"},
      {">Nobody", "", {}, "m170"},
      {"Dora", "", {}, "m006"},
      {"Dora", "0049170", {platform::kIdNo}, "m066"},
      {"Dora=1", "+491", {}, "msgBadEntryName"},  // the book cannot hold it: nothing to send to
  };
  for (const Case& c : cases) {
    ui_.boxAnswers = c.answers;
    Send(Text("hello"), c.recipient, c.number);
    ASSERT_EQ(Boxes().size(), 1u) << c.box;
    EXPECT_EQ(Boxes()[0], GetMsgText(c.box));
    EXPECT_EQ(form_.result(), 0) << c.box;  // still open
    EXPECT_TRUE(form_.queuedIds.empty());
    EXPECT_EQ(NumberOf("Dora"), "(none)");
  }
  EXPECT_EQ(fDB->DBMessages.GetNumRecs(), 0);
}

// A link that cannot send through its centre is refused at Send, before
// the address book or the Outbox is touched: a modem link whose centre is a
// gateway (as Quick Setup left it after the README's local-gateway recipe),
// and a gateway made with New that lacks its paths and key names.
TEST_F(SendFormTest, ALinkThatCannotSendThroughItsCentreIsRefusedAtSendWithTheReason) {
  const TPagerService local = testsupport::ReadmeLocalGateway();
  ASSERT_EQ(DBAddRecord(fDB->DBPagerService, local), DBResult::Done);
  TPagerService made = local;  // as New on the SMS central tab makes it
  made.ServiceName = "Made with New";
  made.Parameter2.clear();
  made.Parameter3.clear();
  ASSERT_EQ(DBAddRecord(fDB->DBPagerService, made), DBResult::Done);
  struct Case {
    int link;
    std::string central, box;  // box: a part of the refusal; empty: queued
  } cases[] = {
      {ltModem, "Local gateway", "The modem link dials an SMS centre (UCP or TAP), and this is an internet gateway"},
      {ltInternet, "Made with New", "This gateway cannot send yet. It lacks its paths and key names"},
      {ltInternet, "Local gateway", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.central);
    SystemConfig.LinkType = c.link;
    SystemConfig.SMSCentral = c.central;
    ui_.calls.clear();
    form_.Prepare(Text("hello"), false);
    form_.FormActivate();
    form_.cbRecipients->setCurrentText("Dora");
    form_.tbNumber->setText("+4912345");
    QTest::mouseClick(form_.bOK, Qt::LeftButton);
    if (c.box.empty()) {
      EXPECT_EQ(form_.queuedIds.size(), 1u);
      continue;
    }
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("\"" + c.central + "\""), std::string::npos) << Boxes()[0];
    EXPECT_NE(Boxes()[0].find(c.box), std::string::npos) << Boxes()[0];
    EXPECT_EQ(form_.result(), 0);  // still open
    EXPECT_TRUE(form_.queuedIds.empty());
    EXPECT_EQ(NumberOf("Dora"), "(none)");
    EXPECT_EQ(fDB->DBMessages.GetNumRecs(), 0);
  }
}

TEST_F(SendFormTest, ANumberTheCheckRefusesIsNeitherCutNorStoredNorQueued) {
  AddEntry("Old", "abc");  // stored before numbers were checked
  const std::string digits24(24, '7');
  struct Case {
    const char* name;
    QString recipient;
    std::function<void()> enter;  // how the number gets into the box; none: the stored one
  } cases[] = {
      {"typed letters", "Dora", [&] { QTest::keyClicks(form_.tbNumber, "abc"); }},
      {"pasted 24 digits", "Dora",
       [&] {
         QGuiApplication::clipboard()->setText(QString::fromStdString(digits24));
         form_.tbNumber->setFocus();
         QTest::keySequence(form_.tbNumber, QKeySequence::Paste);
         EXPECT_EQ(form_.tbNumber->text().toStdString(), digits24);  // whole, not cut
       }},
      {"a stored number of letters", "Old", nullptr},
  };
  for (const Case& c : cases) {
    ui_.calls.clear();
    form_.Prepare(Text("hello"), false);
    form_.FormActivate();
    form_.cbRecipients->setCurrentText(c.recipient);
    if (c.enter) {
      form_.tbNumber->clear();
      c.enter();
    }
    QTest::mouseClick(form_.bOK, Qt::LeftButton);
    ASSERT_EQ(Boxes().size(), 1u) << c.name;
    EXPECT_EQ(Boxes()[0].rfind(GetMsgText("msgBadRecipientNumber") + ": The number \"", 0), 0u) << Boxes()[0];
    EXPECT_TRUE(form_.queuedIds.empty()) << c.name;
    EXPECT_EQ(NumberOf("Dora"), "(none)") << c.name;
  }
  EXPECT_EQ(fDB->DBMessages.GetNumRecs(), 0);
  // A number written longer than the book's 20 characters is kept cleaned, not cut.
  ui_.boxAnswers = {platform::kIdYes};
  Send(Text("hi"), "Dora", "+49 (0) 170 1234 5678");
  EXPECT_EQ(NumberOf("Dora"), "+4917012345678");
  EXPECT_EQ(form_.queuedIds.size(), 1u);
}

// A new name the full address book cannot take: the message goes to the
// number all the same, and the box says that the entry was not stored.
TEST_F(SendFormTest, ANewNameTheFullAddressBookCannotTakeIsSentToItsNumber) {
  std::vector<TAddressBook> book;
  for (int i = 0; i < 999; ++i) book.push_back({"Name " + std::to_string(i), "+49" + std::to_string(i)});
  ASSERT_EQ(ReplaceAddressBook(book), DBResult::Done);
  Send(Text("hello"), "Erik", "+49 30 123");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], GetMsgText("msgAddressBookFull") + " " + GetMsgText("msgSentToNumberOnly"));
  ASSERT_EQ(form_.queuedIds.size(), 1u);
  EXPECT_EQ(Record(form_.queuedIds[0]).Recipient, "[SMS:+4930123]");
  EXPECT_EQ(Record(form_.queuedIds[0]).Sent, msQueued);
  EXPECT_EQ(form_.result(), QDialog::Accepted);
  EXPECT_EQ(NumberOf("Erik"), "(none)");
}

// A text with nothing in it is refused as the command line refuses it:
// nothing stored, no name added.
TEST_F(SendFormTest, AnEmptyTextIsRefusedAsOnTheCommandLine) {
  for (const char* text : {"", "   ", "\r\n \r\n"}) {
    for (MsgType type : {mtText, mtFlash}) {
      Composition c = Text(text);
      c.msgType = type;
      Send(c, "Newcomer", "+4911");
      ASSERT_EQ(Boxes().size(), 1u) << "\"" << text << "\"";
      EXPECT_EQ(Boxes()[0], GetMsgText("msgNothingToSend"));
      EXPECT_TRUE(form_.queuedIds.empty());
    }
  }
  EXPECT_EQ(NumberOf("Newcomer"), "(none)");
  EXPECT_EQ(fDB->DBMessages.GetNumRecs(), 0);
}

TEST_F(SendFormTest, AddressBookIsUpdatedOrAddedWithABox) {
  struct Case {
    QString recipient, number;
    std::string stored, number_after, box;  // box: "" none
  };
  const std::string longName(40, 'L');
  const Case cases[] = {
      {"Anna", "", "Anna", "+4917011111", ""},  // chosen, number unchanged
      {"Anna", "+4917099999", "Anna", "+4917099999", GetMsgText("m010") + " Anna"},
      {"Erik", "+4930123", "Erik", "+4930123", GetMsgText("m011") + " Erik"},
      {QString::fromStdString(longName), "+4930999", longName.substr(0, 30), "+4930999",
       GetMsgText("m011") + " " + longName.substr(0, 30)},
      {"0049 ok", "0049301", "0049 ok", "0049301", GetMsgText("m011") + " 0049 ok"},
  };
  for (const Case& c : cases) {
    ui_.boxAnswers = {platform::kIdYes};
    Send(Text("hi"), c.recipient, c.number, c.number.isEmpty());
    EXPECT_EQ(NumberOf(c.stored), c.number_after) << c.stored;
    std::vector<std::string> infos;
    for (const auto& call : ui_.calls)
      if (call.kind == "box" && (call.flags & platform::kBoxIconInformation)) infos.push_back(call.text);
    EXPECT_EQ(infos, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box}) << c.stored;
    ASSERT_EQ(form_.queuedIds.size(), 1u);
    EXPECT_EQ(Record(form_.queuedIds[0]).Recipient, c.stored);
  }
}

TEST_F(SendFormTest, APictureToAListGivesEachMemberItsOwnRecordAndReport) {
  DirectLinkMode = true;
  SystemConfig.LinkType = ltDirectLink;
  dir_->Write("pic.gif", art::TwoColourGif(72, 28, [](int x, int y) { return x == y; }));
  Composition c;
  c.msgType = mtPicture;
  c.imageFile = dir_->File("pic.gif");
  c.pictureText = "Hi\r\nall";
  Send(c, ">Team");
  ASSERT_EQ(form_.queuedIds.size(), 3u);
  ASSERT_EQ(observer_.reports.size(), 3u);
  const std::vector<std::string> members{"Anna", "bert", "Carl"};
  for (size_t i = 0; i < 3; ++i) {
    const TMessageType m = Record(form_.queuedIds[i]);
    EXPECT_EQ(m.Recipient, members[i]);
    EXPECT_EQ(m.Type, mtPicture);
    EXPECT_EQ(m.Sent, msQueued);
    EXPECT_EQ(m.Folder, "Outbox");
    EXPECT_EQ(m.NbrMsgLines, 4);  // three hex lines and the text
    EXPECT_EQ(GetMessageLines(m.ID, 4)[3], "Hi all");
    EXPECT_EQ(observer_.reports[i].id, form_.queuedIds[i]);
    EXPECT_EQ(observer_.reports[i].folder, "Outbox");
  }
  EXPECT_NE(form_.queuedIds[0], form_.queuedIds[1]);
}

TEST_F(SendFormTest, AnUnreadableOrOversizedImageStoresNothingAndLeavesTheAddressBook) {
  AddService("Gateway", "11111111");
  TPagerService gateway;  // a gateway that can build its request
  ASSERT_EQ(DBGetRecord(fDB->DBPagerService, "Gateway", gateway), DBResult::Done);
  gateway.Parameter3 = "/send|/send|/send|/send|user=&api=&password=&to=&text=&tone=&data=&op=&from=&";
  ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, "Gateway", gateway), DBResult::Done);
  AddService("Centre", "11111111", spUCP);
  dir_->Write("bad.gif", "no picture");
  dir_->Write("huge.gif", std::string(20000, 'x'));
  QImage png(72, 14, QImage::Format_RGB32);
  png.fill(Qt::black);
  ASSERT_TRUE(png.save(QString::fromStdString(dir_->File("logo.png")), "PNG"));
  // Sent as a bitmap, a picture goes out as the display shows it or not at
  // all: one larger than the logo, or with a colour other than black and white.
  dir_->Write("big.gif", art::TwoColourGif(144, 56, [](int x, int y) { return x >= 80 && y >= 30; }));
  std::string grey = art::TwoColourGif(72, 14, [](int, int) { return true; });
  grey.replace(13, 3, "\x30\x30\x30");  // the palette's black made dark grey
  dir_->Write("grey.gif", grey);
  // The same refusals as the command line's, each in words of its own.
  for (const auto& [file, link, box] : {std::tuple{"bad.gif", ltModem, "msgPictureFormatNotSupported"},
                                        std::tuple{"huge.gif", ltInternet, "msgImageTooLarge"},
                                        std::tuple{"logo.png", ltInternet, "msgGatewayTakesGifOnly"},
                                        std::tuple{"big.gif", ltModem, "msgBitmapTooLarge"},
                                        std::tuple{"grey.gif", ltDirectLink, "msgBitmapNotBlackAndWhite"}}) {
    SystemConfig.LinkType = link;
    SystemConfig.SMSCentral = link == ltModem ? "Centre" : "Gateway";
    Composition c;
    c.msgType = mtGroupLogo;
    c.imageFile = dir_->File(file);
    Send(c, "Newcomer", "+4911");
    ASSERT_EQ(Boxes().size(), 1u) << file;
    EXPECT_EQ(Boxes()[0].rfind(GetMsgText(box), 0), 0u) << Boxes()[0];  // a bitmap's box adds its size or pixel
    EXPECT_EQ(NumberOf("Newcomer"), "(none)");
    EXPECT_EQ(fDB->DBMessages.GetNumRecs(), 0);
  }
}

// What holds no tune, or more tune than a message carries, is refused with
// its reason when Send is clicked: nothing is queued, and a tune is.
TEST_F(SendFormTest, RingToneThatIsNoTuneOrTooLongIsRefusedBeforeQueueing) {
  std::string longTune = "Long:d=4,o=5,b=100:c";
  for (int i = 0; i < 120; ++i) longTune += ",8d";
  const struct {
    std::string text;
    const char* box;  // "" when it is queued
  } cases[] = {{"Dear Bob, ", "msgNoRingTone"},
               {"", "msgNoRingTone"},
               {longTune, "msgRingToneTooLong"},
               {"Tune:d=4,o=5,b=100:8c,8e,8g", ""}};
  for (const auto& c : cases) {
    Composition tune;
    tune.msgType = mtRingTone;
    tune.text = c.text;
    ui_.calls.clear();
    form_.Prepare(tune, false);
    form_.FormActivate();
    form_.cbRecipients->setCurrentText("Anna");
    QTest::mouseClick(form_.bOK, Qt::LeftButton);
    if (*c.box) {
      ASSERT_EQ(Boxes().size(), 1u) << c.box;
      EXPECT_EQ(Boxes()[0], GetMsgText(c.box));
      EXPECT_EQ(fDB->DBMessages.GetNumRecs(), 0) << c.text;
    } else {
      EXPECT_TRUE(Boxes().empty());
      ASSERT_EQ(fDB->DBMessages.GetNumRecs(), 1);
    }
  }
}

// Opened with a name chosen, the user types a new name over it. A letter
// the code page cannot hold is refused on its own: the field keeps the
// user's own typing without it and never brings the chosen name back, so
// Send neither changes the chosen entry nor stores a name made of both.
TEST_F(SendFormTest, ARefusedLetterTypedOverTheChosenNameLeavesTheUsersOwnTyping) {
  struct Case {
    const char* typed;    // UTF-8, over the chosen "Anna"
    QString left;         // what the Name field then holds
    std::string box;      // Send's box
    std::string newName;  // the entry Send stores ("" none)
  } cases[] = {
      {"\xD0\x96\xD0\xBE\xD1\x80\xD0\xB0", "", "m005", ""},                          // Cyrillic: refused whole
      {"\xC5\x81ukasz", "ukasz", GetMsgText("m011") + " ukasz", "ukasz"},                // first letter refused
  };
  ASSERT_EQ(DBDeleteRecord(fDB->ContactListDB, "Team"), DBResult::Done);  // Anna comes first
  for (const Case& c : cases) {
    ui_.calls.clear();
    form_.Prepare(Text("hi"), false);
    form_.show();
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    QLineEdit* name = form_.cbRecipients->lineEdit();
    ASSERT_EQ(name->selectedText(), "Anna");  // chosen and selected as the dialog opens
    for (char32_t letter : QString::fromUtf8(c.typed).toUcs4()) {  // one key each, as a keyboard types
      const QString text = QString::fromUcs4(&letter, 1);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
      QApplication::sendEvent(name, &press);
      QApplication::sendEvent(name, &release);
    }
    EXPECT_EQ(form_.cbRecipients->currentText(), c.left) << c.typed;
    form_.tbNumber->selectAll();
    QTest::keyClicks(form_.tbNumber, "+4930555");
    QTest::mouseClick(form_.bOK, Qt::LeftButton);
    EXPECT_EQ(NumberOf("Anna"), "+4917011111") << c.typed;
    EXPECT_EQ(NumberOf("Annaukasz"), "(none)");
    std::vector<std::string> boxes = Boxes();
    ASSERT_FALSE(boxes.empty()) << c.typed;
    EXPECT_EQ(boxes.back(), c.box.size() == 4 ? GetMsgText(c.box) : c.box);
    if (!c.newName.empty()) {
      EXPECT_EQ(NumberOf(c.newName), "+4930555");
    }
    form_.hide();
  }
}

// The first Return sends, also with the chosen name in the field as the
// dialog opens it.
TEST_F(SendFormTest, ReturnSendsAtOnce) {
  ui_.calls.clear();
  form_.Prepare(Text("hello"), false);
  ASSERT_EQ(DBDeleteRecord(fDB->ContactListDB, "Team"), DBResult::Done);  // Anna comes first
  QTimer::singleShot(0, &form_, [this] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    ASSERT_EQ(form_.cbRecipients->currentText(), "Anna");
    QTest::keyClick(form_.cbRecipients->lineEdit(), Qt::Key_Return);
    if (form_.isVisible()) form_.reject();  // not sent: end the test's dialog
  });
  form_.exec();
  EXPECT_EQ(form_.result(), QDialog::Accepted);
  ASSERT_EQ(form_.queuedIds.size(), 1u);
}

TEST_F(SendFormTest, HelpKeyOpensTheSendTopic) {
  form_.Prepare(Text(""), false);
  form_.show();
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  QTest::keyClick(&form_, Qt::Key_F1);
  ASSERT_EQ(Urls().size(), 1u);
  EXPECT_NE(Urls()[0].find("manual.html#idh_how_do_i_send_a_message"), std::string::npos);
  form_.hide();
}

// From the dialog to the gateway: the idle poll sends what the dialog queued.
TEST_F(SendFormTest, AQueuedTextIsSentThroughTheGatewayByTheIdlePoll) {
  testpeers::HttpTestServer server;
  server.SetReply("/send", {200, "ID=4711"});
  TINETCom::SetConnectTo({server.ConnectToEntry("api.infobip.example")});
  TPagerService s;
  s.ServiceName = "Test Gateway";
  s.AccessID = "tester";
  s.AccessPassword = "pw";
  s.Parameter1 = "api.infobip.example";  // a gateway whose replies carry "ID="
  s.Parameter2 = "&t=1|&t=2|&t=3|&t=4|&t=5|&t=6|&t=7";
  s.Parameter3 = "/send|/ring|/bin|/x|user=&api=&password=&to=&text=&ring=&data=&oper=&from=&&";
  s.Protocol = spInternet;
  s.Capability = "11111111";
  ASSERT_EQ(DBAddRecord(fDB->DBPagerService, s), DBResult::Done);
  SystemConfig.LinkType = ltInternet;
  SystemConfig.SMSCentral = "Test Gateway";
  ASSERT_EQ(DBAddRecord(fDB->DBConfiguration, SystemConfig), DBResult::Done);

  Send(Text("Hello from the phone"), "Anna", "", true);
  ASSERT_EQ(form_.queuedIds.size(), 1u);

  TSerialCom serial(0);
  TINETCom inet(0);
  TSMSSender sender(&serial, &inet, 0);
  SMSSenderOutbox outbox(sender);
  SendQueue queue(outbox);
  queue.SetObserver(&observer_);
  OutboxIdlePoll poll(queue);
  poll.HandleOnIdle();
  TINETCom::SetConnectTo({});

  const TMessageType m = Record(form_.queuedIds[0]);
  EXPECT_EQ(m.Sent, msSent) << m.Receipt;
  EXPECT_EQ(m.Folder, "Sent");
  const std::vector<std::string> requests = server.RequestLines();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find("to=%2B4917011111"), std::string::npos) << requests[0];
  EXPECT_NE(requests[0].find("Hello"), std::string::npos) << requests[0];
}

}  // namespace
