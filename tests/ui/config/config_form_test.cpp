// The configuration window and its Settings and Terminal tabs, offscreen.
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "common/session_log.h"
#include "common/settings.h"
#include "encoding/charset.h"
#include "engine/gateways/gateway_account.h"
#include "engine/system_config.h"
#include "platform/qt_text.h"
#include "engine/internet/inet_com.h"
#include "tests/peers/http_test_server.h"
#include "tests/ui/config/config_fixture.h"
#include "ui/config/terminal_tab.h"
#include "ui/controls/input_controls.h"
#include "ui/help/help_topics.h"
#include "ui/main/main_form.h"
#include "ui/program_data.h"

namespace {

using platform::AnsiToQString;
using platform::QStringToAnsi;

// Fixture for this file's tests; it adds nothing to ConfigWindowsTest and only gives them their
// own name.
class ConfigFormTest : public ConfigWindowsTest {};

// Checks the six tabs in order by object name and caption, that Settings is the tab shown first,
// and that the Close button stays centred in Panel1 as the window is resized.
TEST_F(ConfigFormTest, WindowHasSixTabsAndItsCaption) {
  ConfigForm& f = Config();
  EXPECT_EQ(f.windowTitle(), "System");
  ASSERT_EQ(f.TTab->count(), 6);
  const char* names[] = {"TabGeneral", "TabAddressBook", "TabContactList", "TabSMSCentrals", "TabMessages", "TabTerminal"};
  const char* captions[] = {"&Settings", "&Address Book", "&Contact List", "SMS &central", "&Messages", "&Terminal"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(f.TTab->widget(i)->objectName(), names[i]);
    EXPECT_EQ(f.TTab->tabText(i), captions[i]);
  }
  EXPECT_EQ(f.TTab->currentIndex(), ConfigForm::kSettings);
  // Wider, wider again and then narrower than the first size, so the centring must follow the
  // resize both ways.
  for (int width : {621, 900, 500}) {
    f.resize(width, 369);
    f.show();
    // Lets the resize and the show lay out the children before the button's geometry is read.
    QCoreApplication::processEvents();
    const QRect button = f.bClose->geometry();
    // Integer division, with one pixel of slack: a Panel1 611 wide and a button 75 wide give (611
    // - 75) / 2 = 268, so x may be 267 to 269.
    EXPECT_LE(std::abs((f.Panel1->width() - button.width()) / 2 - button.x()), 1) << width;
  }
}

// Each case sets a link type and a centre, fills and activates the window again, and checks which
// rows of the Settings tab are hidden.
TEST_F(ConfigFormTest, RowsFollowTheLinkAndTheCentresCapability) {
  AddService("Example SMS centre (UCP)2", spUCP, "0000001000");
  struct Case {
    int link;
    std::string central;
    bool modemRows, centralRow, senderIdRow, credits;
  } cases[] = {
      {ltModem, "Example pager centre (TAP)", true, true, false, false},
      {ltModem, "Example SMS centre (UCP)", true, true, true, false},
      {ltInternet, "(Internet) KZQ Software", false, true, true, true},
      {ltInternet, "(Internet) Clickatell", false, true, true, false},
      {ltDirectLink, "(Internet) KZQ Software", false, false, false, false},
  };
  for (const Case& c : cases) {
    // Labels every failure with the centre and the link number, so the failing row of the table
    // can be told apart.
    SCOPED_TRACE(c.central + " " + std::to_string(c.link));
    SystemConfig.LinkType = c.link;
    SystemConfig.SMSCentral = c.central;
    // Refill and FormActivate run again for each case, so the rows come from the SystemConfig
    // values just set and not from the case before.
    Windows().Refill();
    Config().FormActivate();
    SettingsTab& s = Settings();
    // isHidden is used rather than isVisible because the window is never shown here, and isVisible
    // is false for every child of a hidden window.
    EXPECT_EQ(!s.cbComPort->isHidden(), c.modemRows);
    EXPECT_EQ(!s.lPrefix->isHidden(), c.modemRows);
    EXPECT_EQ(!s.cbSMSCentral->isHidden(), c.centralRow);
    EXPECT_EQ(!s.tbSenderID->isHidden(), c.senderIdRow);
    EXPECT_EQ(!s.lCreditsLeft->isHidden(), c.credits);
    EXPECT_EQ(!s.bOrderCredits->isHidden(), c.credits);
    // The current text is only compared where the centre row is shown; on the direct link that row
    // is hidden.
    if (c.centralRow) {
      EXPECT_EQ(QStringToAnsi(s.cbSMSCentral->currentText()), c.central);
    }
  }
}

// The internet link lists only the gateways, and the modem link lists only the dial-up centres;
// the configured centre follows the list that is shown.
TEST_F(ConfigFormTest, CentreListsPerLink) {
  // A user's own gateway and a centre sorting before "(Internet) ...".
  AddService("(A) Centre", spUCP);
  AddService("My gateway", spInternet);
  SystemConfig.LinkType = ltInternet;
  SystemConfig.SMSCentral = "Example SMS centre (UCP)";
  Config().FormActivate();
  // "(A) Centre" sorts first by name but is missing here, so the list is chosen by protocol before
  // it is sorted.
  EXPECT_EQ(Items(Settings().cbSMSCentral), (std::vector<std::string>{"(Internet) Clickatell", "(Internet) Infobiiip",
                                                                     "(Internet) KZQ Software", "My gateway"}));
  EXPECT_EQ(SystemConfig.SMSCentral, "(Internet) KZQ Software");  // a dial-up centre gives way
  Settings().rbModem->click();
  EXPECT_EQ(Items(Settings().cbSMSCentral),
            (std::vector<std::string>{"(A) Centre", "Example pager centre (TAP)", "Example SMS centre (UCP)"}));
  // The internet gateway in force is not offered on the modem link, so the first dial-up centre of
  // the list is taken.
  EXPECT_EQ(SystemConfig.SMSCentral, "(A) Centre");
  // Only gateways left: an empty list and no centre.
  for (const char* name : {"(A) Centre", "Example pager centre (TAP)", "Example SMS centre (UCP)"})
    ASSERT_EQ(DBDeleteRecord(fDB->DBPagerService, name), DBResult::Done);
  // Going through the internet link and back makes the modem list be built again from the table
  // that now has no dial-up centre.
  Settings().rbInternet->click();
  Settings().rbModem->click();
  EXPECT_TRUE(Items(Settings().cbSMSCentral).empty());
  // With nothing to choose from, the configured centre becomes the empty string.
  EXPECT_EQ(SystemConfig.SMSCentral, "");
}

// A character set that reads the stored texts in another code page is
// announced first; cancelling keeps the set in force.
TEST_F(ConfigFormTest, ACharacterSetOfAnotherCodePageIsAnnouncedFirst) {
  Windows().ShowConfiguration();
  SettingsTab& s = Settings();
  // The configuration and the box are set directly as the starting point; setCurrentIndex does not
  // emit activated, so no check runs here.
  SystemConfig.CharacterSet = csIRA;
  s.cbCharSet->setCurrentIndex(csIRA);
  s.cbCharSet->setFocus();
  // Only the boxes the key presses raise are counted.
  ui_.calls.clear();
  QTest::keyClick(s.cbCharSet, Qt::Key_Down);  // IRA to PCCP437: both in code page 1252
  EXPECT_EQ(SystemConfig.CharacterSet, csPCCP437);
  // A move inside the same code page is taken without a box.
  EXPECT_TRUE(ui_.calls.empty());
  // The box is moved to Baltic without activation, so PCCP437 stays in force and the next Down
  // lands on Cyrillic.
  s.cbCharSet->setCurrentIndex(csBaltic);
  // The queued answer makes the announcement box return Cancel.
  ui_.boxAnswers = {platform::kIdCancel};
  QTest::keyClick(s.cbCharSet, Qt::Key_Down);  // to Cyrillic: code page 1251
  ASSERT_EQ(ui_.calls.size(), 1u);
  // The box names the change of code page, from the one in force to the new one.
  EXPECT_NE(ui_.calls[0].text.find("1252 -> 1251"), std::string::npos) << ui_.calls[0].text;
  // After Cancel, both the configuration and the box go back to PCCP437, the set in force, and not
  // to Baltic, which was never taken.
  EXPECT_EQ(SystemConfig.CharacterSet, csPCCP437);
  EXPECT_EQ(s.cbCharSet->currentIndex(), csPCCP437);
  // With OK queued, the same step is taken and Cyrillic is stored.
  ui_.boxAnswers = {platform::kIdOk};
  s.cbCharSet->setCurrentIndex(csBaltic);
  QTest::keyClick(s.cbCharSet, Qt::Key_Down);
  EXPECT_EQ(SystemConfig.CharacterSet, csCyrillic);
}

TEST_F(ConfigFormTest, ClosingStoresTheControlsCutToTheirWidths) {
  SystemConfig.MobilePhoneSpeed = "1234";  // not a speed of the list
  SystemConfig.MobilePort = "/dev/ttyFAKE0";  // typed once, not a port of this machine
  Windows().Refill();
  Windows().ShowConfiguration();
  SettingsTab& s = Settings();
  // A speed missing from the list is shown as 1200, and 1200 is what closing stores.
  EXPECT_EQ(QStringToAnsi(s.cbMobilePhoneSpeed->currentText()), "1200");
  // A port missing from the list is kept as its typed text.
  EXPECT_EQ(QStringToAnsi(s.cbMobilePhone->currentText()), "/dev/ttyFAKE0");
  // 25 characters are typed and 20 are stored; the 12-digit prefix is stored as 10 digits.
  s.tbSenderID->setText("ABCDEFGHIJKLMNOPQRSTUVWXY");
  s.tbDialPrefix->setText("012345678901");
  s.cbCharSet->setCurrentIndex(6);
  // activated is emitted by hand because setCurrentIndex alone does not emit it, and a user's pick
  // reaches the code through that signal.
  s.cbCharSet->activated(6);
  int afterClose = 0;
  Config().hooks.afterClose = [&] { ++afterClose; };
  // The title bar's close stores exactly as the Close button.
  Config().close();
  EXPECT_FALSE(Config().isVisible());
  TSystemConfig stored = StoredConfig();
  EXPECT_EQ(stored.SenderID, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(stored.DialPrefix, "0123456789");
  EXPECT_EQ(stored.MobilePhoneSpeed, "1200");
  EXPECT_EQ(stored.MobilePort, "/dev/ttyFAKE0");
  EXPECT_EQ(stored.CharacterSet, 6);
  // The link and the centre were never set in this test; they are stored as the internet link and
  // the KZQ gateway.
  EXPECT_EQ(stored.LinkType, ltInternet);
  EXPECT_EQ(stored.SMSCentral, "(Internet) KZQ Software");
  EXPECT_EQ(afterClose, 1);
  int mainActivations = 0;
  // The hook is set only after the first close, so the one activation counted below comes from the
  // Close button path.
  Config().hooks.activateMainWindow = [&] { ++mainActivations; };
  Windows().ShowConfiguration();
  s.tbSenderID->setText("Other");
  Config().bClose->click();
  EXPECT_EQ(StoredConfig().SenderID, "Other");
  EXPECT_EQ(afterClose, 2);
  EXPECT_EQ(mainActivations, 1);
}

TEST_F(ConfigFormTest, TypedPortPathIsTakenAndPortsListNoneAndTheComPorts) {
  SettingsTab& s = Settings();
  // The same list is expected in the mobile phone box further down.
  const auto ports = Items(s.cbComPort);
  // Starts with "(None)" and ends with "Direct to COM8", with the entries in between.
  ASSERT_GE(ports.size(), 9u);
  EXPECT_EQ(ports.front(), "(None)");
  EXPECT_EQ(ports.back(), "Direct to COM8");
  // A serial port that "Direct to COMn" opens is not listed a second time by its path.
  for (const std::string& port : ports)
    EXPECT_FALSE(port.size() == 10 && port.rfind("/dev/ttyS", 0) == 0 && port[9] <= '7') << port;
  EXPECT_EQ(Items(s.cbMobilePhone), ports);
  // Typing alone writes the configuration; no activation or close is needed.
  s.cbMobilePhone->setEditText("/dev/ttyUSB7");
  EXPECT_EQ(SystemConfig.MobilePort, "/dev/ttyUSB7");
  bool phone = false;
  Config().hooks.phonePresent = [&](bool present) { phone = present; };
  // "(None)" as the port reports that no phone is present.
  s.cbMobilePhone->setEditText("(None)");
  EXPECT_EQ(SystemConfig.MobilePort, "(None)");
  EXPECT_FALSE(phone);
  // Picking the last entry, "Direct to COM8", reports a phone.
  s.cbMobilePhone->setCurrentIndex(static_cast<int>(ports.size()) - 1);
  EXPECT_TRUE(phone);
}

TEST_F(ConfigFormTest, CreditsAreReadOnceAndNeverWhileSending) {
  bool sending = true;
  int statusShown = 0;
  // The hook answers whether a send is under way; while it says so, activation must not read
  // credits.
  Config().hooks.sending = [&] { return sending; };
  Config().hooks.showStatus = [&] { ++statusShown; };
  Config().FormActivate();
  EXPECT_EQ(creditReads_, 0);  // a pass is sending
  sending = false;
  // Two activations, one read: the credits are read once per window and not on every activation.
  Config().FormActivate();
  Config().FormActivate();
  EXPECT_EQ(creditReads_, 1);
  EXPECT_EQ(statusShown, 1);
  EXPECT_EQ(QStringToAnsi(Settings().lCreditsLeft->text()), "Credits left: 250 SMS");
  // Not shown: not read.
  SystemConfig.SMSCentral = "(Internet) Clickatell";
  // A second ConfigWindows has its own hooks and counter, so the first window's earlier read
  // cannot stand in for one here.
  ConfigWindows other;
  int otherReads = 0;
  other.Config().hooks.readCredits = [&] { ++otherReads; };
  other.Config().FormActivate();
  EXPECT_EQ(otherReads, 0);
}

TEST_F(ConfigFormTest, OrderPageCarriesTheAccountKeyToTheBrowserOnly) {
  Config().FormActivate();
  Settings().bOrderCredits->click();
  ASSERT_FALSE(ui_.calls.empty());
  // The last thing the UI stub recorded must be an opened URL.
  const auto& call = ui_.calls.back();
  ASSERT_EQ(call.kind, "url");
  const std::string key = GetGatewayAccountKey();
  // The account key is passed only as the ID query parameter.
  EXPECT_EQ(call.text, "http://www.kzqnet.example/cgi-bin/ordersms.pl?ID=" + key);
  // Setting kWebHttps to "1" changes the scheme of the same URL to https.
  WriteSetting(gateway_settings::kWebHttps, "1");
  Settings().bOrderCredits->click();
  EXPECT_EQ(ui_.calls.back().text, "https://www.kzqnet.example/cgi-bin/ordersms.pl?ID=" + key);
  // The key reaches only the browser call; neither the session log nor the terminal holds it.
  EXPECT_EQ(dir_->Read("SESSION.LOG").find(key), std::string::npos);
  EXPECT_EQ(Config().TabTerminal->mTerminal->toPlainText().toStdString().find(key), std::string::npos);
}

TEST_F(ConfigFormTest, LanguageChangeRetranslatesBothWindowsAndKeepsTheCredits) {
  Config().FormActivate();
  int mainTranslations = 0;
  Config().hooks.translateMainWindow = [&] { ++mainTranslations; };
  SettingsTab& s = Settings();
  ASSERT_EQ(s.cbLanguage->count(), 2);
  // Index set and then activated, as a pick in the list does.
  s.cbLanguage->setCurrentIndex(1);
  s.cbLanguage->activated(1);
  EXPECT_EQ(SystemConfig.Language, 1);
  // Index 1 of the box is stored as 1 in the configuration, while the language module reports
  // language 2 for it.
  EXPECT_EQ(language_.GetLanguage(), 2);
  EXPECT_EQ(mainTranslations, 1);
  EXPECT_EQ(s.cbLanguage->currentIndex(), 1);
  EXPECT_EQ(QStringToAnsi(Config().TTab->tabText(0)), "&Einstellungen");
  EXPECT_EQ(QStringToAnsi(s.lLanguage->text()), "Sprache:");
  EXPECT_EQ(QStringToAnsi(Services().lvPagerServices->headerItem()->text(0)).substr(0, 10), "Dienstname");
  // The credits line is rebuilt in German and keeps the amount already read.
  EXPECT_EQ(QStringToAnsi(s.lCreditsLeft->text()), "Guthaben: 250 SMS");
  Config().close();
  EXPECT_EQ(StoredConfig().Language, 1);
}

TEST_F(ConfigFormTest, SkinChoiceIsAppliedAtOnce) {
  // Blue comes before Alpha in the file, so the sorted box proves that the list is sorted by name.
  dir_->Write("Skins.DB", "[Index]\r\nBlue=#\r\nAlpha=#\r\n[Defaults]\r\n_Entries=2\r\n[Blue]\r\nFileName=b.bmp\r\n"
                          "[Alpha]\r\nFileName=a.bmp\r\n");
  SystemConfig.Skin = "Blue";
  Windows().Refill();
  EXPECT_EQ(Items(Settings().cbSkin), (std::vector<std::string>{"Alpha", "Blue"}));
  // Index 1 is Blue in the sorted list: the configured skin is preselected.
  EXPECT_EQ(Settings().cbSkin->currentIndex(), 1);
  std::string applied;
  // Records the name handed over; the test only checks that the pick reaches the hook with that
  // name.
  Config().hooks.applySkin = [&](const std::string& skin) {
    applied = skin;
    return std::string();
  };
  Settings().cbSkin->setCurrentIndex(0);
  Settings().cbSkin->activated(0);
  EXPECT_EQ(applied, "Alpha");
}

TEST_F(ConfigFormTest, TerminalEchoesLogLinesAndKeepsTheLastOnes) {
  // Builds the windows first, so the terminal exists to echo the log line.
  Windows();
  SessionLog(0, "first line");
  TKZQMemo* memo = Config().TabTerminal->mTerminal;
  // The echoed line carries a bracketed prefix, then two spaces and the text.
  EXPECT_NE(memo->toPlainText().toStdString().find("]  first line"), std::string::npos);
  EXPECT_TRUE(memo->isReadOnly());
  // kTerminalLines + 10 lines are added after the echoed one; only the last kTerminalLines stay,
  // the newest being number kTerminalLines + 9, so the oldest lines are dropped.
  for (int i = 0; i < TerminalTab::kTerminalLines + 10; ++i) Config().TabTerminal->AddLine("line " + std::to_string(i));
  EXPECT_EQ(memo->blockCount(), TerminalTab::kTerminalLines);
  EXPECT_EQ(memo->document()->lastBlock().text().toStdString(),
            "line " + std::to_string(TerminalTab::kTerminalLines + 9));
  windows_.reset();
  // Logging after the windows are gone must still work with no terminal to echo to.
  SessionLog(0, "after the window");  // no echo target left behind
}

TEST_F(ConfigFormTest, TranslatingTheWindowsAddsNothingToTheShippedLanguageFile) {
  const std::string before = dir_->Read("language.csv");
  Windows();
  Config().FormActivate();
  // The service dialog, with the internet protocol chosen, and the wizard are brought up so their
  // texts are translated too.
  Dialog().Prepare("", 0);
  Dialog().rbInternetClick();
  Wizard().FormShow();
  // German first and then back to English, so every window is translated in both directions.
  for (int lang : {1, 0}) {
    Settings().cbLanguage->setCurrentIndex(lang);
    Settings().cbLanguage->activated(lang);
  }
  // The language file must be byte for byte as it was.
  EXPECT_EQ(dir_->Read("language.csv"), before);
}

TEST_F(ConfigFormTest, EveryNamedControlHasAnAccessibleName) {
  Windows();
  Dialog().Prepare("(Internet) Clickatell", 1);
  Wizard().FormShow();
  for (QWidget* window : std::initializer_list<QWidget*>{&Config(), &Dialog(), &Wizard()}) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
      // Skips unnamed children and Qt's own internal ones, whose names start with "qt_".
      if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      ASSERT_NE(a, nullptr);
      // The message names the window and the control that lack a name.
      EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
          << window->objectName().toStdString() << "->" << w->objectName().toStdString();
    }
  }
}

TEST_F(ConfigFormTest, FailedCreditRequestShowsWhatTheAccountRequestReportsWithoutABox) {
  testpeers::HttpTestServer server;
  // The credits request gets a 500 reply with the body "oops".
  server.SetReply("/cgi-bin/sendsms.pl", {500, "oops"});
  // Routes the gateway host to the local test server.
  TINETCom::SetConnectTo({server.ConnectToEntry("www.kzqnet.example")});
  // Set to 17 beforehand, so the 0 checked below shows that the failed request reset the count.
  GatewayCredits = 17;
  ConfigWindows windows;  // the real credits request
  windows.Config().FormActivate();
  // Routing is cleared right after the request, so nothing later reaches the test server.
  TINETCom::SetConnectTo({});
  ASSERT_EQ(server.RequestLines().size(), 1u);
  // The single request asks for the credits and carries the account key as its password.
  EXPECT_NE(server.RequestLines()[0].find("action=GetCredits&password=" + GetGatewayAccountKey()), std::string::npos);
  EXPECT_EQ(GatewayCredits, 0);
  EXPECT_EQ(QStringToAnsi(windows.Config().TabGeneral->lCreditsLeft->text()), "Credits left: 0 SMS");
  // The failure shows only in the credits line; no message box is raised.
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(dir_->Read("SESSION.LOG").find(GetGatewayAccountKey()), std::string::npos);
}

TEST_F(ConfigFormTest, QuitClosesAShownWindowWhichStoresTheSettings) {
  Windows().CloseConfiguration();  // hidden: nothing to store
  // Nothing is in the configuration table yet, so no store happened.
  EXPECT_FALSE(DBKeyExists(fDB->DBConfiguration, kSystemConfigKey));
  Windows().ShowConfiguration();
  Settings().tbSenderID->setText("Quitting");
  // Closing a shown window stores what its controls hold.
  Windows().CloseConfiguration();
  EXPECT_FALSE(Config().isVisible());
  EXPECT_EQ(StoredConfig().SenderID, "Quitting");
}

TEST_F(ConfigFormTest, TheUsersOwnGatewayStaysChosenThroughSystemAndClose) {
  TPagerService local;
  local.ServiceName = "Local gateway";
  local.AccessID = "me";
  local.Parameter1 = "http://127.0.0.1:8765";
  local.Protocol = spInternet;
  local.Capability = "0000000000";
  ASSERT_EQ(DBAddRecord(fDB->DBPagerService, local), DBResult::Done);
  SystemConfig.SMSCentral = "Local gateway";
  Windows().Refill();
  Windows().ShowConfiguration();
  Config().FormActivate();
  EXPECT_EQ(QStringToAnsi(Settings().cbSMSCentral->currentText()), "Local gateway");
  // A real mouse click on Close, which stores the configuration.
  QTest::mouseClick(Config().bClose, Qt::LeftButton);
  EXPECT_EQ(StoredConfig().SMSCentral, "Local gateway");
  // The in-memory configuration keeps the user's gateway as well as the stored one.
  EXPECT_EQ(SystemConfig.SMSCentral, "Local gateway");

  // Chosen from the list by the keyboard, a shipped gateway replaces it; back up, it is chosen again.
  Windows().ShowConfiguration();
  Config().FormActivate();
  Settings().cbSMSCentral->setFocus();
  // Up moves to the KZQ gateway, the entry just before "Local gateway" in the sorted list.
  QTest::keyClick(Settings().cbSMSCentral, Qt::Key_Up);
  EXPECT_EQ(SystemConfig.SMSCentral, "(Internet) KZQ Software");
  QTest::keyClick(Settings().cbSMSCentral, Qt::Key_Down);
  EXPECT_EQ(SystemConfig.SMSCentral, "Local gateway");

  // Only a centre whose record is gone gives way, and the log says so.
  ASSERT_EQ(DBDeleteRecord(fDB->DBPagerService, "Local gateway"), DBResult::Done);
  // Activation finds the record gone, falls back to the KZQ gateway and logs the replacement.
  Config().FormActivate();
  EXPECT_EQ(SystemConfig.SMSCentral, "(Internet) KZQ Software");
  EXPECT_NE(dir_->Read("SESSION.LOG").find("The configured SMS central is gone and was replaced: Local gateway => "
                                           "(Internet) KZQ Software"),
            std::string::npos)
      << dir_->Read("SESSION.LOG");
}

// The internet link offers the gateways Services.DB holds, and a switch to
// another link and back brings back the gateway the user had, with the
// shipped table and with the table of the README's local-gateway recipe.
TEST_F(ConfigFormTest, TheInternetLinkOffersTheTablesGatewaysAndASwitchBackKeepsTheUsersOwn) {
  struct Case {
    bool shippedTable;
    std::vector<std::string> gateways, dialUp;
  } cases[] = {
      {true,
       {"(Internet) Clickatell", "(Internet) Infobiiip", "(Internet) KZQ Software", "Local gateway"},
       {"Example pager centre (TAP)", "Example SMS centre (UCP)"}},
      {false, {"Local gateway"}, {}},  // the shipped records dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shippedTable ? "shipped table" : "recipe's table");
    // The first case adds the local gateway to the shipped table; the second leaves it as the only
    // record.
    if (c.shippedTable)
      AddLocalGateway();
    else
      KeepOnlyTheLocalGateway();  // replaces the one added before
    SystemConfig.LinkType = ltInternet;
    SystemConfig.SMSCentral = "Local gateway";
    Windows().Refill();
    Windows().ShowConfiguration();
    Config().FormActivate();
    SettingsTab& s = Settings();
    EXPECT_EQ(Items(s.cbSMSCentral), c.gateways);
    // The modem list holds only the dial-up centres of the table, which is empty in the second
    // case.
    ClickRadio(s.rbModem);
    EXPECT_EQ(Items(s.cbSMSCentral), c.dialUp);
    // The detour goes through the direct link as well, which has no centre row.
    ClickRadio(s.rbDirectLink);
    ClickRadio(s.rbInternet);
    EXPECT_EQ(Items(s.cbSMSCentral), c.gateways);
    EXPECT_EQ(QStringToAnsi(s.cbSMSCentral->currentText()), "Local gateway");
    EXPECT_EQ(SystemConfig.SMSCentral, "Local gateway");
    // Closing must store the link and the user's gateway, not a centre picked along the way.
    QTest::mouseClick(Config().bClose, Qt::LeftButton);
    EXPECT_EQ(StoredConfig().LinkType, ltInternet);
    EXPECT_EQ(StoredConfig().SMSCentral, "Local gateway");
    // Away and back again after the window was closed and opened.
    Windows().ShowConfiguration();
    Config().FormActivate();
    ClickRadio(s.rbModem);
    ClickRadio(s.rbInternet);
    EXPECT_EQ(SystemConfig.SMSCentral, "Local gateway");
    Windows().CloseConfiguration();
  }
  // A modem link without a centre (the table has no dial-up centre) shows
  // none, also as the window is filled again, and keeps none when closed.
  SystemConfig.LinkType = ltModem;
  SystemConfig.SMSCentral = "";
  Windows().Refill();
  EXPECT_TRUE(Items(Settings().cbSMSCentral).empty());
  // Runs the Settings tab's closing step directly, without closing the window, to check what it
  // leaves in the configuration.
  Settings().WindowClosing();
  EXPECT_EQ(SystemConfig.SMSCentral, "");
}

TEST_F(ConfigFormTest, ADamagedCharacterSetIsStoredBackAsTheDefault) {
  // A configuration record whose character set is 99.
  dir_->Write("System.DB", "[Index]\r\nSYSTEM=#\r\n[Defaults]\r\n_Entries=1\r\n[SYSTEM]\r\nLinkType=4\r\n"
                           "CharacterSet=99\r\nFirstRun=1\r\n");
  DBCheckChanged(fDB->DBConfiguration);
  LoadSystemConfig();  // as the start-up reads it
  Windows().ShowConfiguration();
  QTest::mouseClick(Config().bClose, Qt::LeftButton);
  // The stored set is 0, and the log names both the bad value and the one used.
  EXPECT_EQ(StoredConfig().CharacterSet, 0);
  EXPECT_NE(dir_->Read("SESSION.LOG").find("CharacterSet=99 is out of range; 0 is used"), std::string::npos);
}

TEST_F(ConfigFormTest, ASkinThatCannotBeUsedIsRefusedWithABoxAndNothingIsStored) {
  // The shipped skin table is copied and the data directory pointed at the source data, so the
  // skins' image files can be found.
  const std::string data = testsupport::SourceDir() + "/data/";
  std::string skins;
  ASSERT_TRUE(platform::ReadWholeFile(data + "Skins.DB", skins));
  dir_->Write("Skins.DB", skins);
  SetProgramDataDir(data);
  TSkinRecord broken;
  broken.Name = "Broken";
  broken.FileName = "skin_pebble.png";
  broken.Cut = "1,1/2,2/";  // a damaged outline
  broken.Control = "1,1";
  broken.Digits = "1,1";
  ASSERT_EQ(DBAddRecord(fDB->DBSkins, broken), DBResult::Done);
  SystemConfig.Skin = "Graphite";
  MainForm phone;
  // Graphite must be applied for real before the test starts.
  ASSERT_TRUE(phone.ApplySkin());
  // Picks in the box go to the real MainForm's UseSkin.
  Config().hooks.applySkin = [&phone](const std::string& skin) { return phone.UseSkin(skin); };
  Windows().Refill();
  Windows().ShowConfiguration();
  TKZQComboBox* box = Settings().cbSkin;
  // The damaged skin sorts first, so Home reaches it.
  ASSERT_EQ(QStringToAnsi(box->itemText(0)), "Broken");
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);  // the first item: the damaged skin
  ASSERT_EQ(BoxTexts().size(), 1u);
  // Checks the start of the box text, which names the refused skin; rfind at position 0 tests the
  // prefix.
  EXPECT_EQ(BoxTexts()[0].rfind("This skin cannot be used, the skin in use stays: Broken (", 0), 0u) << BoxTexts()[0];
  // The box, the configuration and the phone window all stay with Graphite.
  EXPECT_EQ(QStringToAnsi(box->currentText()), "Graphite");
  EXPECT_EQ(SystemConfig.Skin, "Graphite");
  EXPECT_EQ(phone.SkinInForce(), "Graphite");
  QTest::mouseClick(Config().bClose, Qt::LeftButton);
  EXPECT_EQ(StoredConfig().Skin, "Graphite");
  // A usable skin is taken at once and stored.
  Windows().ShowConfiguration();
  // End picks the last skin, which can be used.
  QTest::keyClick(box, Qt::Key_End);
  EXPECT_EQ(phone.SkinInForce(), QStringToAnsi(box->currentText()));
  EXPECT_EQ(SystemConfig.Skin, phone.SkinInForce());
  // Still one box: the usable skin raised none.
  EXPECT_EQ(BoxTexts().size(), 1u);
  // The data directory is reset, so later tests do not read the source data.
  SetProgramDataDir("");
}

TEST_F(ConfigFormTest, F1OpensTheManualAtTheConfigurationTopic) {
  Windows().ShowConfiguration();
  // Waits until the window is active, so the F1 key press reaches it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Config()));
  QTest::keyClick(&Config(), Qt::Key_F1);
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0].kind, "url");
  // The URL is built from the data directory and the configuration topic.
  EXPECT_EQ(ui_.calls[0].text, help::ManualUrl(ProgramDataDir(), "idh_configuration"));
}

}  // namespace
