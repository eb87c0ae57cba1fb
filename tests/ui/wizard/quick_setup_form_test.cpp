// The setup wizard on its window, offscreen, with the shipped service table.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "engine/gateways/gateway_account.h"
#include "platform/qt_text.h"
#include "tests/ui/config/config_fixture.h"
#include "ui/controls/input_controls.h"
#include "ui/help/help_topics.h"
#include "ui/program_data.h"

namespace {

using platform::QStringToAnsi;

// Adds a walk to screen 3 and three selectors for the link radio buttons. The selectors are passed
// as function pointers so ToScreen3 can choose a link by name.
class QuickSetupTest : public ConfigWindowsTest {
 protected:
  // Shows the wizard (without a modal loop) and walks to screen 3 with the link.
  QuickSetupForm& ToScreen3(QRadioButton* (*link)(QuickSetupForm&)) {
    QuickSetupForm& w = Wizard();
    w.FormShow();
    // Two Next clicks reach screen 2, where the link is chosen. The choice must be made before the
    // third Next, because it decides which panels screen 3 shows.
    w.bNextClick();
    w.bNextClick();
    link(w)->setChecked(true);
    w.bNextClick();
    // EXPECT rather than ASSERT because the function returns a reference.
    EXPECT_EQ(w.WizardScreen, 3);
    return w;
  }
  static QRadioButton* Modem(QuickSetupForm& w) { return w.rb1; }
  static QRadioButton* Internet(QuickSetupForm& w) { return w.rb3; }
  static QRadioButton* Direct(QuickSetupForm& w) { return w.rb4; }
};

TEST_F(QuickSetupTest, ScreensFollowEachOtherWithTheirControls) {
  QuickSetupForm& w = Wizard();
  w.FormShow();
  EXPECT_EQ(w.WizardScreen, 0);
  EXPECT_EQ(QStringToAnsi(w.windowTitle()), "Quick Setup");
  EXPECT_FALSE(w.bBack->isEnabled());
  // The counter is one-based: screen 0 reads "Step 1 of 5".
  EXPECT_EQ(QStringToAnsi(w.lScreenCounter->text()), "Step 1 of 5");
  w.bNextClick();
  EXPECT_FALSE(w.mIntro->isHidden());
  EXPECT_NE(w.mIntro->toPlainText().toStdString().find("SMS (Short Message Service)"), std::string::npos);
  w.bNextClick();
  EXPECT_FALSE(w.rb1->isHidden());
  EXPECT_EQ(QStringToAnsi(w.rb1->text()), "Modem: dial an SMS centre");
  EXPECT_TRUE(w.rb3->isChecked());
  w.bNextClick();
  EXPECT_FALSE(w.cbINETSMSC->isHidden());
  EXPECT_FALSE(w.pSenderID->isHidden());
  EXPECT_TRUE(w.cbProvider->isHidden());
  w.bNextClick();
  EXPECT_EQ(QStringToAnsi(w.lScreenCounter->text()), "Step 5 of 5");
  EXPECT_FALSE(w.bFinished->isHidden());
  EXPECT_FALSE(w.bNext->isEnabled());
  EXPECT_TRUE(w.bCancel->isHidden());
  // Going back from the last screen rebuilds screen 3, so the gateway list returns to its first
  // item.
  w.bBackClick();
  EXPECT_EQ(w.WizardScreen, 3);
  EXPECT_EQ(w.cbINETSMSC->currentIndex(), 0);  // rebuilt: the first item again
}

TEST_F(QuickSetupTest, FinishWritesTheModemChoiceAndAnEditedAccessNumberOnly) {
  QuickSetupForm& w = ToScreen3(Modem);
  EXPECT_EQ(QStringToAnsi(w.cbModemSelection->itemText(0)), "(None)");
  ASSERT_EQ(w.cbProvider->count(), 2);  // the dial-up centres
  EXPECT_EQ(QStringToAnsi(w.cbProvider->currentText()), "Example pager centre (TAP)");
  EXPECT_FALSE(w.tbAccess->isHidden());
  EXPECT_EQ(QStringToAnsi(w.tbAccess->text()), "01632 960456");
  w.cbProvider->setCurrentIndex(1);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex. It is emitted by
  // hand here so the slot that refills the access number runs.
  w.cbProvider->activated(1);
  EXPECT_EQ(QStringToAnsi(w.tbAccess->text()), "01632 960123");
  w.bNextClick();
  // A snapshot of the service file, to show that an untouched number leaves it byte for byte the
  // same.
  const std::string before = dir_->Read("Services.DB");
  w.bFinishedClick();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(SystemConfig.LinkType, ltModem);
  EXPECT_EQ(SystemConfig.CommPort, "(None)");
  EXPECT_EQ(SystemConfig.SMSCentral, "Example SMS centre (UCP)");
  EXPECT_EQ(dir_->Read("Services.DB"), before);  // the number was left as filled in
  // Typed: stored in that centre's record.
  ToScreen3(Modem);
  // textEdited is only emitted for user edits, never by setText, so it is emitted by hand to mark
  // the number as edited. The final setText leaves the value that Finish stores.
  w.tbAccess->setText("0");
  w.tbAccess->textEdited("0180 555");
  w.tbAccess->setText("0180 555");
  w.bNextClick();
  w.bFinishedClick();
  EXPECT_EQ(Service("Example pager centre (TAP)").AccessID, "0180 555");
  EXPECT_EQ(SystemConfig.SMSCentral, "Example pager centre (TAP)");
}

TEST_F(QuickSetupTest, FinishWritesTheInternetAndDirectLinkChoices) {
  SystemConfig.SenderID = "Me";
  QuickSetupForm& w = ToScreen3(Internet);
  EXPECT_EQ(QStringToAnsi(w.tbSenderID->text()), "Me");
  w.tbSenderID->setText("Velmira sender ID long");
  // Item 2 is a gateway without a sender ID, so choosing it hides the sender panel.
  w.cbINETSMSC->setCurrentIndex(2);
  w.cbINETSMSC->activated(2);
  EXPECT_TRUE(w.pSenderID->isHidden());
  w.bNextClick();
  w.bFinishedClick();
  EXPECT_EQ(SystemConfig.LinkType, ltInternet);
  EXPECT_EQ(SystemConfig.SMSCentral, "(Internet) Clickatell");
  EXPECT_EQ(SystemConfig.CommPort, "(None)");
  // The sender ID is cut to 20 characters: the 22-character entry loses its last two.
  EXPECT_EQ(SystemConfig.SenderID, "Velmira sender ID lo");  // also when the panel is hidden
  ToScreen3(Direct);
  const int last = w.cbLineSelection->count() - 1;
  EXPECT_EQ(QStringToAnsi(w.cbLineSelection->itemText(last)), "Direct to COM8");
  // The line combo is editable, so a device path that is not in its list can be typed.
  w.cbLineSelection->setEditText("/dev/ttyACM3");
  w.bNextClick();
  w.bFinishedClick();
  EXPECT_EQ(SystemConfig.LinkType, ltDirectLink);
  EXPECT_EQ(SystemConfig.MobilePort, "/dev/ttyACM3");
  // A direct link keeps the central chosen in the previous run.
  EXPECT_EQ(SystemConfig.SMSCentral, "(Internet) Clickatell");
}

TEST_F(QuickSetupTest, CancelWritesNothing) {
  const TSystemConfig before = SystemConfig;
  const std::string services = dir_->Read("Services.DB");
  QuickSetupForm& w = ToScreen3(Modem);
  // An edited access number that Cancel must still discard.
  w.tbAccess->textEdited("1");
  w.tbAccess->setText("1");
  w.bCancelClick();
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_EQ(SystemConfig.LinkType, before.LinkType);
  EXPECT_EQ(SystemConfig.SMSCentral, before.SMSCentral);
  EXPECT_EQ(SystemConfig.CommPort, before.CommPort);
  EXPECT_EQ(dir_->Read("Services.DB"), services);
  // No configuration record reaches the database either.
  EXPECT_FALSE(DBKeyExists(fDB->DBConfiguration, kSystemConfigKey));
}

// A first start's record before the wizard: no link chosen yet.
TEST_F(QuickSetupTest, HoweverTheFirstStartWizardEndsTheLinkHasWhatASendNeeds) {
  // A long device path typed key by key. It shows the path is stored whole, not shortened to a
  // list entry.
  const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  struct Case {
    const char* name;
    std::function<void(QuickSetupForm&)> end;
    int link;
    std::string central, mobilePort;
  } cases[] = {
      {"Escape", [](QuickSetupForm& w) { QTest::keyClick(&w, Qt::Key_Escape); }, ltInternet,
       "(Internet) KZQ Software", "(None)"},
      {"window closed", [](QuickSetupForm& w) { w.close(); }, ltInternet, "(Internet) KZQ Software", "(None)"},
      {"Cancel", [](QuickSetupForm& w) { QTest::mouseClick(w.bCancel, Qt::LeftButton); }, ltInternet,
       "(Internet) KZQ Software", "(None)"},
      {"Finish on the phone",
       [&byId](QuickSetupForm& w) {
         // Two Next clicks reach the link screen; the phone link is rb4.
         for (int i = 0; i < 2; ++i) QTest::mouseClick(w.bNext, Qt::LeftButton);
         QTest::mouseClick(w.rb4, Qt::LeftButton);
         QTest::mouseClick(w.bNext, Qt::LeftButton);
         w.cbLineSelection->lineEdit()->clear();
         QTest::keyClicks(w.cbLineSelection->lineEdit(), QString::fromStdString(byId));
         QTest::mouseClick(w.bNext, Qt::LeftButton);
         QTest::mouseClick(w.bFinished, Qt::LeftButton);
       },
       ltDirectLink, "", byId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from a first-start record whose only setting is the internet link.
    SystemConfig = TSystemConfig{};
    SystemConfig.LinkType = ltInternet;
    QuickSetupForm& w = Wizard();
    WhileModal({[&] { c.end(w); }});
    Windows().RunFirstStartWizard();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(SystemConfig.LinkType, c.link);
    EXPECT_EQ(SystemConfig.SMSCentral, c.central);
    EXPECT_EQ(SystemConfig.MobilePort, c.mobilePort);
    // The speed and the "(None)" port hold for every ending, finished or not.
    EXPECT_EQ(SystemConfig.MobilePhoneSpeed, "9600");
    EXPECT_EQ(SystemConfig.CommPort, "(None)");
  }
}

TEST_F(QuickSetupTest, FirstStartAsksForTheTestCreditsUntilTheyWereOrdered) {
  SystemConfig.FirstRun = 0;
  QuickSetupForm& w = ToScreen3(Internet);
  // The scripted answer No still lets Next go on to screen 4.
  ui_.boxAnswers = {platform::kIdNo};
  w.bNextClick();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(ui_.calls.back().caption, "Please confirm");
  EXPECT_EQ(ui_.calls.back().flags, platform::kBoxYesNo | platform::kBoxIconWarning);
  EXPECT_EQ(w.WizardScreen, 4);
  w.bBackClick();
  ui_.boxAnswers = {platform::kIdYes};
  w.bNextClick();
  EXPECT_EQ(ui_.calls.back().kind, "url");
  // The order path must start right after the host, and the ID carries the gateway account key.
  EXPECT_EQ(ui_.calls.back().text.find("/cgi-bin/ordersms.pl?ID=" + GetGatewayAccountKey()),
            std::string("http://www.kzqnet.example").size());
  EXPECT_TRUE(w.TestCreditsRequested);
  w.bBackClick();
  w.bNextClick();
  // Once credits were requested, going back and forward does not ask again.
  EXPECT_EQ(BoxTexts().size(), 2u);  // not asked again
  // The account key must not be written to the session log.
  EXPECT_EQ(dir_->Read("SESSION.LOG").find(GetGatewayAccountKey()), std::string::npos);
  // From Quick Setup (not a first start) it is never asked.
  SystemConfig.FirstRun = 1;
  QuickSetupForm fresh;
  fresh.FormShow();
  // Four Next clicks pass screen 3 without any box.
  for (int i = 0; i < 4; ++i) fresh.bNextClick();
  EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(QuickSetupTest, LanguageChoiceRetranslatesTheWizardAndTheConfiguration) {
  QuickSetupForm& w = Wizard();
  w.FormShow();
  w.bNextClick();
  w.bNextClick();
  ASSERT_EQ(w.cbLanguages->count(), 2);
  w.cbLanguages->setCurrentIndex(1);
  // Emitted by hand because setCurrentIndex does not emit activated. The wizard stays on screen 2
  // while its texts and the settings window are retranslated.
  w.cbLanguages->activated(1);
  EXPECT_EQ(w.WizardScreen, 2);
  EXPECT_EQ(QStringToAnsi(w.rb1->text()), "Modem: Einwahl in eine SMS-Zentrale");
  EXPECT_EQ(QStringToAnsi(w.bCancel->text()), "&Abbrechen");
  EXPECT_EQ(SystemConfig.Language, 1);
  EXPECT_EQ(Settings().cbLanguage->currentIndex(), 1);
  EXPECT_EQ(QStringToAnsi(Settings().lLanguage->text()), "Sprache:");
}

TEST_F(QuickSetupTest, QuickSetupButtonRunsTheWizardAndRefillsTheWindow) {
  Windows();
  WhileModal({[&] {
    QuickSetupForm& w = Wizard();
    w.bNextClick();
    w.bNextClick();
    w.rb4->setChecked(true);
    w.bNextClick();
    w.cbLineSelection->setEditText("/dev/ttyUSB3");
    w.bNextClick();
    // click() runs the Finish handler as a user press would, ending the wizard opened by the Quick
    // Setup button below.
    w.bFinished->click();
  }});
  Settings().bQuickSetup->click();
  EXPECT_TRUE(Settings().rbDirectLink->isChecked());
  EXPECT_EQ(QStringToAnsi(Settings().cbMobilePhone->currentText()), "/dev/ttyUSB3");
  EXPECT_FALSE(DBKeyExists(fDB->DBConfiguration, kSystemConfigKey));  // stored when the window closes
}

// After the README's local-gateway recipe the table holds no dial-up
// centre: the modem's screen says so and what to do, and offers no Next;
// the internet's screen offers the gateway the table holds, which stays
// configured through Finish and the window's Close.
TEST_F(QuickSetupTest, WithoutADialUpCentreTheModemScreenSaysWhatToDoAndTheGatewayStays) {
  KeepOnlyTheLocalGateway();
  SystemConfig.SMSCentral = "Local gateway";
  Windows().ShowConfiguration();
  Config().FormActivate();
  QuickSetupForm& w = Wizard();
  std::string modemScreen;
  // Each result starts opposite to what is expected, so the checks fail if the steps inside
  // WhileModal never ran.
  bool nextOnModem = true, centreBoxShown = true;
  int screenAfterNext = -1;
  std::vector<std::string> gateways;
  WhileModal({[&] {
    for (int i = 0; i < 2; ++i) QTest::mouseClick(w.bNext, Qt::LeftButton);
    ClickRadio(w.rb1);
    QTest::mouseClick(w.bNext, Qt::LeftButton);
    modemScreen = QStringToAnsi(w.lDescription->text());
    nextOnModem = w.bNext->isEnabled();
    centreBoxShown = !w.cbProvider->isHidden();
    // A click on the disabled Next does nothing, so the wizard stays on screen 3.
    QTest::mouseClick(w.bNext, Qt::LeftButton);
    screenAfterNext = w.WizardScreen;
    QTest::mouseClick(w.bBack, Qt::LeftButton);
    ClickRadio(w.rb3);
    QTest::mouseClick(w.bNext, Qt::LeftButton);
    gateways = Items(w.cbINETSMSC);
    QTest::mouseClick(w.bNext, Qt::LeftButton);
    QTest::mouseClick(w.bFinished, Qt::LeftButton);
  }, [&] {
    // Rejects the wizard if the first step left it open, so the Quick Setup click below can
    // return.
    if (w.isVisible()) w.reject();
  }});
  QTest::mouseClick(Settings().bQuickSetup, Qt::LeftButton);
  EXPECT_NE(modemScreen.find("Services.DB holds none"), std::string::npos) << modemScreen;
  EXPECT_NE(modemScreen.find("New on the SMS central tab"), std::string::npos) << modemScreen;
  EXPECT_NE(modemScreen.find("go Back and choose another link."), std::string::npos) << modemScreen;  // whole
  EXPECT_FALSE(nextOnModem);
  EXPECT_FALSE(centreBoxShown);
  EXPECT_EQ(screenAfterNext, 3);
  EXPECT_EQ(gateways, std::vector<std::string>{"Local gateway"});
  EXPECT_EQ(SystemConfig.LinkType, ltInternet);
  EXPECT_EQ(SystemConfig.SMSCentral, "Local gateway");
  EXPECT_TRUE(Settings().rbInternet->isChecked());
  EXPECT_EQ(QStringToAnsi(Settings().cbSMSCentral->currentText()), "Local gateway");
  // The stored record is checked only after Close, since the choices stay in memory until then.
  QTest::mouseClick(Config().bClose, Qt::LeftButton);
  EXPECT_EQ(StoredConfig().LinkType, ltInternet);
  EXPECT_EQ(StoredConfig().SMSCentral, "Local gateway");
}

TEST_F(QuickSetupTest, EnterInTheSenderIdOpensNothingOnlyTheButtonDoes) {
  SystemConfig.FirstRun = 0;
  QuickSetupForm& w = Wizard();
  w.FormShow();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  for (int i = 0; i < 3; ++i) QTest::mouseClick(w.bNext, Qt::LeftButton);
  ASSERT_EQ(w.WizardScreen, 3);
  ASSERT_FALSE(w.pSenderID->isHidden());
  w.tbSenderID->setFocus();
  QTest::keyClicks(w.tbSenderID, "Shop");
  // Neither Return nor Enter in the sender field may press a dialog button or open the credits
  // page.
  QTest::keyClick(w.tbSenderID, Qt::Key_Return);
  QTest::keyClick(w.tbSenderID, Qt::Key_Enter);
  EXPECT_TRUE(ui_.calls.empty());
  EXPECT_EQ(w.WizardScreen, 3);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.TestCreditsRequested);
  // Only the button itself opens the credits URL.
  QTest::mouseClick(w.bRegisterTestSMS, Qt::LeftButton);
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0].kind, "url");
  w.hide();
}

TEST_F(QuickSetupTest, HelpButtonAndF1OpenTheManualAtTheConfigurationTopic) {
  QuickSetupForm& w = Wizard();
  w.FormShow();
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::mouseClick(w.bHelp, Qt::LeftButton);
  QTest::keyClick(&w, Qt::Key_F1);
  const std::string expected = help::ManualUrl(ProgramDataDir(), "idh_configuration");
  // One call for the button and one for F1, both to the same manual page.
  ASSERT_EQ(ui_.calls.size(), 2u);
  for (const auto& call : ui_.calls) {
    EXPECT_EQ(call.kind, "url");
    EXPECT_EQ(call.text, expected);
  }
  w.hide();
}

}  // namespace
