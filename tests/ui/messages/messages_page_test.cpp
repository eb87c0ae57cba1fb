// The Messages tab inside the configuration window: the window's creation
// lists Sent, its reports reach the page, Synchronize Inbox shows the
// Terminal tab while it runs and is offered only with a phone port, a change
// of language reaches the list, and closing the window writes the tree.
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "engine/phone/sms_receiver.h"
#include "engine/queue/pass_lock.h"
#include "engine/serial/serial_com.h"
#include "tests/ui/messages/messages_fixture.h"
#include "ui/config/config_form.h"
#include "ui/config/config_windows.h"

namespace {

using platform::QStringToAnsi;

class MessagesPageTest : public MessagesTabTest {
 protected:
  void SetUp() override {
    MessagesTabTest::SetUp();
    SystemConfig.LinkType = ltModem;  // no delivery-report request
  }
  void TearDown() override {
    windows_.reset();
    MessagesTabTest::TearDown();
  }
  ConfigForm& Config() {
    if (!windows_) windows_ = std::make_unique<ConfigWindows>();
    return windows_->Config();
  }
  MessagesTab& Page() { return *dynamic_cast<MessagesTab*>(Config().Page(ConfigForm::kMessages)); }
  void Select(int index) { Page().twMainSelection->setCurrentItem(Page().twMainSelection->ItemAt(index)); }
  std::unique_ptr<ConfigWindows> windows_;
};

TEST_F(MessagesPageTest, WindowCreationListsSentAndPassesTheQueuesReports) {
  const std::string sent = Add("20261217100000", "Sent", msSent);
  MessagesTab& page = Page();
  EXPECT_EQ(page.objectName(), "TabMessages");
  EXPECT_EQ(page.accessibleName(), "Messages");
  EXPECT_EQ(page.ListedKey(), "Sent");
  EXPECT_EQ(page.lvMessages->topLevelItemCount(), 1);
  Config().ShowMsgChangeInList(sent, msFailed, "Failed", "no network");
  EXPECT_EQ(page.lvMessages->topLevelItemCount(), 0);
}

TEST_F(MessagesPageTest, SynchronizeInboxShowsTheTerminalWhileItRunsThenListsAgain) {
  SystemConfig.MobilePort = "/dev/ttyUSB0";
  Config().TTab->setCurrentIndex(ConfigForm::kMessages);
  Config().show();
  MessagesTab& page = Page();
  EXPECT_TRUE(page.bSynchronizeInbox->isEnabled());
  int tabDuringSync = -1;
  std::string stored;
  page.hooks.synchronizeInbox = [&] {
    tabDuringSync = Config().TTab->currentIndex();
    stored = AddMessageToDB("20261217100000", "+4912345", {"from the phone"}, mtText, "Inbox");
  };
  Select(kInboxNode);
  page.bSynchronizeInbox->click();
  EXPECT_EQ(tabDuringSync, ConfigForm::kTerminal);
  EXPECT_EQ(Config().TTab->currentIndex(), ConfigForm::kMessages);
  ASSERT_EQ(page.lvMessages->topLevelItemCount(), 1);
  EXPECT_EQ(RowMessageId(page.lvMessages->topLevelItem(0)), stored);
}

TEST_F(MessagesPageTest, SynchronizeInboxIsOfferedOnlyWithAPhonePort) {
  SystemConfig.MobilePort = "(None)";
  Config().TTab->setCurrentIndex(ConfigForm::kMessages);
  Config().show();
  EXPECT_FALSE(Page().bSynchronizeInbox->isEnabled());
  // Without the program's receiver the default says so in the log.
  Page().bSynchronizeInboxClick();
  EXPECT_EQ(Config().TTab->currentIndex(), ConfigForm::kMessages);
  EXPECT_TRUE(Boxes().empty());
}

// Only a send through the phone's own port keeps the inbox from being read:
// a pass through a gateway holds the Outbox pass but no port.
TEST_F(MessagesPageTest, SynchronizeInboxIsRefusedOnlyWhileASendHoldsThePhonesPort) {
  SystemConfig.MobilePort = "/dev/ttyUSB0";
  struct Case {
    const char* name;
    const char* sendsThrough;  // the port a send holds; empty: a gateway
    bool refused;
  } cases[] = {
      {"a send through the phone's port", "/dev/ttyUSB0", true},
      {"a gateway send", "", false},
      {"a send through the modem's port", "/dev/ttyS0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.calls.clear();
    TSerialCom link(0);
    TSMSReceiver receiver(&link, 0);
    SMSReceiver = &receiver;
    OutboxPassLock pass(ApplicationDir);  // a pass of this or another process sends
    ASSERT_TRUE(pass.Held());
    std::unique_ptr<SerialPortLock> port;
    if (*c.sendsThrough) port = std::make_unique<SerialPortLock>(ApplicationDir, c.sendsThrough);
    Config().TTab->setCurrentIndex(ConfigForm::kMessages);
    QTest::mouseClick(Page().bSynchronizeInbox, Qt::LeftButton);
    SMSReceiver = nullptr;
    // The question first: the link is claimed only once the phone is ready.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], GetMsgText("msgPleaseMakeSure"));
    EXPECT_EQ(Boxes()[1] == GetMsgText("msgSerialLinkBusy"), c.refused) << Boxes()[1];
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(Config().TTab->currentIndex(), ConfigForm::kMessages);
  }
}

TEST_F(MessagesPageTest, LanguageChangeReachesCaptionsStatesAndCount) {
  Add("20261217100000", "Sent", msSent);
  MessagesTab& page = Page();
  Language->SetLanguage(2);
  Config().TranslateListCaptions();
  EXPECT_EQ(QStringToAnsi(page.lvMessages->headerItem()->text(0)).substr(0, 5), "Datum");
  EXPECT_EQ(RowText(page.lvMessages->topLevelItem(0), 2), "Gesendet");
  EXPECT_EQ(QStringToAnsi(page.sbPanel->text()), QStringToAnsi(QString("1 Einträge")));
  EXPECT_EQ(QStringToAnsi(page.pmNew->text()), "&Neuer Ordner");
}

TEST_F(MessagesPageTest, ClosingTheWindowWritesTheTree) {
  Page();
  platform::RemoveFile(dir_->File("Folders.DB"));
  Config().show();
  Config().close();
  EXPECT_EQ(LoadFolderTree(dir_->File("Folders.DB")).size(), 6u);
  EXPECT_TRUE(platform::FileExists(dir_->File("Folders.DB")));
}

}  // namespace
