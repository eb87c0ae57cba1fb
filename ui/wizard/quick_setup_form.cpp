/*
 * Runs a step-by-step setup dialog. Every control is made once at a fixed place. On each step
 * BuildScreen hides them through ResetScreen, asks wizard::ScreenFor what the current screen and
 * chosen link type need, and shows and fills only those. Chosen values stay in the hidden controls
 * between screens, so Finish reads them all at once and hands them to wizard::ApplyChoices for
 * SystemConfig and a pager-service record. Run is the way to open it, since FormShow resets the
 * screen and the translations before exec.
 */
#include "ui/wizard/quick_setup_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "common/globals.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/system_helpers.h"
#include "engine/gateways/gateway_account.h"
#include "engine/serial/serial_com.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/form_translator.h"
#include "ui/controls/input_controls.h"
#include "ui/help/help_topics.h"
#include "ui/program_data.h"
#include "ui/wizard/wizard_logic.h"

namespace {

using platform::AnsiToQString;
using platform::QStringToAnsi;

constexpr int kWidth = 428, kHeight = 352;

void SetItems(TKZQComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const std::string& item : items) box->addItem(AnsiToQString(item));
  // The first item is selected, or none for an empty list, so currentText() follows the new items
  // at once.
  box->setCurrentIndex(items.empty() ? -1 : 0);
}

std::string JoinedTexts(const std::vector<std::string>& keys) {
  std::string text;
  // Texts are joined with nothing between them; any break must be inside the messages themselves.
  for (const std::string& key : keys) text += GetMsgText(key);
  return text;
}

// The translator's line breaks are CR LF; a label or memo wants LF.
QString Shown(const std::string& text) {
  QString shown = AnsiToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

std::vector<std::string> SystemPorts() {
  // Without an open serial object, a temporary TSerialCom(0) is made just for the list and
  // destroyed on return.
  if (SerialCom) return SerialCom->GetTapiDeviceList();
  TSerialCom probe(0);
  return probe.GetTapiDeviceList();
}

TKZQComboBox* Combo(const char* name, QWidget* parent, int x, int y, int width, bool editable) {
  auto* box = new TKZQComboBox(parent);
  box->setObjectName(name);
  box->setEditable(editable);
  box->setGeometry(x, y, width, 24);
  return box;
}

}  // namespace

QuickSetupForm::QuickSetupForm(QWidget* parent) : QDialog(parent) {
  setObjectName("QuickSetupForm");
  setWindowTitle("Quick Setup");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                 Qt::WindowStaysOnTopHint);
  setFixedSize(kWidth, kHeight);

  pTitle = new QFrame(this);
  pTitle->setObjectName("pTitle");
  SetTranslatedName(pTitle, "Title");
  pTitle->setFrameShape(QFrame::StyledPanel);
  pTitle->setGeometry(0, 0, kWidth, 25);
  lTitle = new QLabel(pTitle);  // unnamed: its text is the screen's title
  lTitle->setGeometry(6, 0, 260, 25);
  QFont bold = lTitle->font();
  bold.setBold(true);
  lTitle->setFont(bold);
  // Placed at the title panel's right edge: 428 - 124 = 304, 122 wide, leaving 2 pixels.
  cbLanguages = Combo("cbLanguages", pTitle, kWidth - 124, 1, 122, false);
  SetTranslatedName(cbLanguages, "Language");

  lDescription = new QLabel(this);
  lDescription->setObjectName("lDescription");
  lDescription->setWordWrap(true);
  lDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lDescription->setGeometry(6, 52, 417, 237);
  mIntro = new TKZQMemo(this);
  mIntro->setObjectName("mIntro");
  SetTranslatedName(mIntro, "Introduction");
  mIntro->setReadOnly(true);
  mIntro->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mIntro->setGeometry(0, 25, kWidth, 295);

  // Radio buttons, labels and boxes share places (rb4 and lModem both sit at y 148); the screen's
  // view decides which of them show.
  rb1 = new QRadioButton("Modem", this);
  rb1->setObjectName("rb1");
  rb1->setGeometry(60, 108, 340, 20);
  rb3 = new QRadioButton("Internet", this);
  rb3->setObjectName("rb3");
  rb3->setGeometry(60, 128, 340, 20);
  rb4 = new QRadioButton("Direct Link", this);
  rb4->setObjectName("rb4");
  rb4->setGeometry(60, 148, 340, 20);
  // Internet is the preset link type; LinkType falls back to it whenever neither other button is
  // checked.
  rb3->setChecked(true);

  lModem = new QLabel("Modem", this);
  lModem->setObjectName("lModem");
  lModem->setGeometry(6, 148, 259, 20);
  cbModemSelection = Combo("cbModemSelection", this, 6, 169, 259, true);
  lModem->setBuddy(cbModemSelection);
  cbProvider = Combo("cbProvider", this, 6, 238, 191, false);
  SetTranslatedName(cbProvider, "SMS centre");
  lAccess = new QLabel("Access Nbr.", this);
  lAccess->setObjectName("lAccess");
  lAccess->setGeometry(230, 242, 84, 22);
  lAccess->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  tbAccess = new TKZQEdit(this);
  tbAccess->setObjectName("tbAccess");
  tbAccess->setGeometry(316, 242, 103, 22);
  lAccess->setBuddy(tbAccess);
  cbINETSMSC = Combo("cbINETSMSC", this, 6, 158, 259, false);
  SetTranslatedName(cbINETSMSC, "Internet SMS gateway");
  pSenderID = new QFrame(this);
  pSenderID->setObjectName("pSenderID");
  SetTranslatedName(pSenderID, "Sender ID");
  pSenderID->setGeometry(4, 188, 420, 60);
  lSenderID = new QLabel("Your Sender ID", pSenderID);
  lSenderID->setObjectName("lSenderID");
  lSenderID->setGeometry(2, 4, 120, 22);
  tbSenderID = new TKZQEdit(pSenderID);
  tbSenderID->setObjectName("tbSenderID");
  tbSenderID->setGeometry(124, 4, 140, 22);
  lSenderID->setBuddy(tbSenderID);
  bRegisterTestSMS = new QPushButton("Register for test SMS", pSenderID);
  bRegisterTestSMS->setObjectName("bRegisterTestSMS");
  bRegisterTestSMS->setGeometry(124, 32, 180, 24);
  cbLineSelection = Combo("cbLineSelection", this, 94, 193, 259, true);
  SetTranslatedName(cbLineSelection, "Mobile phone port");

  pBottom = new QFrame(this);
  pBottom->setObjectName("pBottom");
  SetTranslatedName(pBottom, "Navigation");
  pBottom->setFrameShape(QFrame::StyledPanel);
  // The navigation bar fills the last 29 pixels: 352 - 29 = 323.
  pBottom->setGeometry(0, kHeight - 29, kWidth, 29);
  lScreenCounter = new QLabel(pBottom);
  lScreenCounter->setObjectName("lScreenCounter");
  bHelp = new QPushButton("&Help", pBottom);
  bHelp->setObjectName("bHelp");
  bBack = new QPushButton("<< &Back", pBottom);
  bBack->setObjectName("bBack");
  bNext = new QPushButton(">> &Next ", pBottom);
  bNext->setObjectName("bNext");
  bCancel = new QPushButton("&Cancel", pBottom);
  bCancel->setObjectName("bCancel");
  bFinished = new QPushButton("&Finish", pBottom);
  bFinished->setObjectName("bFinished");
  auto* bottom = new QHBoxLayout(pBottom);
  // Narrow gaps: the step counter keeps room for its whole text ("Schritt 4 von 5").
  bottom->setContentsMargins(2, 2, 2, 2);
  bottom->setSpacing(2);
  bottom->addWidget(lScreenCounter, 1);
  lScreenCounter->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  for (QPushButton* b : {bHelp, bBack, bNext, bCancel, bFinished}) bottom->addWidget(b);

  connect(bNext, &QPushButton::clicked, this, &QuickSetupForm::bNextClick);
  connect(bBack, &QPushButton::clicked, this, &QuickSetupForm::bBackClick);
  connect(bCancel, &QPushButton::clicked, this, &QuickSetupForm::bCancelClick);
  connect(bHelp, &QPushButton::clicked, this, &QuickSetupForm::bHelpClick);
  connect(bFinished, &QPushButton::clicked, this, &QuickSetupForm::bFinishedClick);
  connect(bRegisterTestSMS, &QPushButton::clicked, this, &QuickSetupForm::bRegisterTestSMSClick);
  // activated fires only on a user's choice, so SetItems and setCurrentIndex in BuildScreen and
  // FormActivate never run these handlers; BuildScreen calls them itself where needed.
  connect(cbLanguages, &QComboBox::activated, this, [this] { cbLanguagesChange(); });
  connect(cbProvider, &QComboBox::activated, this, [this] { cbProviderChange(); });
  connect(cbINETSMSC, &QComboBox::activated, this, [this] { cbINETSMSCChange(); });
  // textEdited ignores setText, so only typing marks the access number as the user's own.
  connect(tbAccess, &QLineEdit::textEdited, this, [this] { accessEdited_ = true; });
  // Enter in a box is no press of a button: no button is the default, so
  // Enter in the sender ID never opens the order page (which carries the
  // account key); only a press of that button does.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  help::InstallHelpKey(this);
  // Languages are listed once here; FormActivate later only selects one.
  FormCreate();
}

void QuickSetupForm::FormCreate() {
  cbLanguages->clear();
  if (Language)
    for (const std::string& name : Language->GetLanguageList()) cbLanguages->addItem(AnsiToQString(name));
}

// Reads the radio buttons even while they are hidden, so the link type chosen on its screen holds
// on later screens.
int QuickSetupForm::LinkType() const {
  if (rb1->isChecked()) return ltModem;
  if (rb4->isChecked()) return ltDirectLink;
  return ltInternet;
}

int QuickSetupForm::Run() {
  // FormShow restarts at the first screen and retranslates before the modal loop starts.
  FormShow();
  return exec();
}

void QuickSetupForm::FormShow() {
  WizardScreen = 0;
  TranslateForm(this);
  BuildScreen();
  setWindowTitle(AnsiToQString(GetMsgText("msgQuickSetup")));
  FormActivate();
}

void QuickSetupForm::FormActivate() {
  HelpTopic = help::kConfigurationTopic;
  // Language numbers start at 1 and combo indexes at 0, hence the minus one; cbLanguagesChange
  // adds it back.
  if (Language) cbLanguages->setCurrentIndex(Language->GetLanguage() - 1);
}

bool QuickSetupForm::event(QEvent* event) {
  // Each activation, including a return from help or a message box, selects the current language
  // again and restores the help topic.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(event);
}

void QuickSetupForm::ResetScreen() {
  for (QWidget* w : std::initializer_list<QWidget*>{mIntro, cbProvider, cbINETSMSC, pSenderID,
                                                    cbModemSelection, cbLineSelection, rb1, rb3, rb4,
                                                    lAccess, lModem, tbAccess, bFinished})
    w->hide();
  // Back and Next are re-enabled here so BuildScreen can disable them from the fresh view,
  // whatever the previous screen set.
  for (QPushButton* b : {bNext, bBack}) {
    b->show();
    b->setEnabled(true);
  }
  bCancel->show();
}

void QuickSetupForm::BuildScreen() {
  ResetScreen();
  // Screen index 3 shows as 4 between the two message texts.
  lScreenCounter->setText(AnsiToQString(GetMsgText("msgScreen") + std::to_string(WizardScreen + 1) +
                                        GetMsgText("msgOf5")));
  const std::vector<settings::ServiceInfo> services = settings::ReadServiceInfos();
  const std::vector<std::string> providers = wizard::ProviderChoices(services);
  const std::vector<std::string> gateways = wizard::GatewayChoices(services);
  // The view depends on how many centres the chosen link type offers: a modem uses the pager
  // providers, other link types the internet gateways.
  const size_t centres = LinkType() == ltModem ? providers.size() : gateways.size();
  const wizard::ScreenView view = wizard::ScreenFor(WizardScreen, LinkType(), centres);
  lTitle->setText(Shown(GetMsgText(view.titleKey)));
  lDescription->setText(Shown(JoinedTexts(view.descriptionKeys)));
  lDescription->setVisible(!view.descriptionKeys.empty());
  bBack->setEnabled(view.backEnabled);
  bNext->setEnabled(view.nextEnabled);
  bFinished->setVisible(view.finishShown);
  bCancel->setVisible(view.cancelShown);
  if (view.intro) {
    mIntro->setPlainText(Shown(JoinedTexts(wizard::IntroKeys())));
    mIntro->show();
  }
  if (view.linkChoice) {
    rb1->setText(Shown(GetMsgText("msgModem")));
    rb3->setText(Shown(GetMsgText("msgInternet")));
    rb4->setText(Shown(GetMsgText("msgDirectLink")));
    for (QRadioButton* r : {rb1, rb3, rb4}) r->show();
  }
  // Ports are listed on every build and shown on the modem and port screens.
  const std::vector<std::string> ports = settings::PortChoices(SystemPorts());
  if (view.modemChoice) {
    SetItems(cbModemSelection, ports);
    SetItems(cbProvider, providers);
    for (QWidget* w : std::initializer_list<QWidget*>{lModem, cbModemSelection, cbProvider}) w->show();
    // The first centre counts as chosen: its access number shows at once.
    if (cbProvider->count() > 0) cbProviderChange();
  }
  if (view.gatewayChoice) {
    SetItems(cbINETSMSC, gateways);
    // Refilled from SystemConfig.SenderID each time the gateway screen is built.
    tbSenderID->setText(AnsiToQString(SystemConfig.SenderID));
    cbINETSMSC->show();
    // Called directly because SetItems raises no activated signal; it decides from the gateway
    // whether the sender ID panel shows.
    cbINETSMSCChange();
  }
  if (view.portChoice) {
    SetItems(cbLineSelection, ports);
    cbLineSelection->show();
  }
}

void QuickSetupForm::bNextClick() {
  // Before leaving a screen, the wizard may offer test credits; a yes opens the order page just as
  // the button would.
  if (wizard::AsksForTestCredits(SystemConfig.FirstRun == 0, LinkType(), QStringToAnsi(cbINETSMSC->currentText()),
                                 WizardScreen, TestCreditsRequested)) {
    const int answer = ShowMsgBoxEx(this, GetMsgText("msgConfirm"),
                                    platform::kBoxYesNo | platform::kBoxIconWarning,
                                    GetMsgText("msgNoCreditsRequested"), SystemConfig.Language + 1);
    if (answer == platform::kIdYes) bRegisterTestSMSClick();
  }
  // Next on the last screen stops here after the credit question; Finish ends the dialog.
  if (WizardScreen >= wizard::kScreens - 1) return;
  ++WizardScreen;
  BuildScreen();
}

void QuickSetupForm::bBackClick() {
  // Back on the first screen does nothing.
  if (WizardScreen <= 0) return;
  --WizardScreen;
  BuildScreen();
}

void QuickSetupForm::bCancelClick() { reject(); }

// Opens the topic last set by FormActivate.
void QuickSetupForm::bHelpClick() { help::OpenHelp(ProgramDataDir(), HelpTopic); }

void QuickSetupForm::cbLanguagesChange() {
  const int index = cbLanguages->currentIndex();
  // -1 means no language is selected, so nothing changes.
  if (index < 0) return;
  if (Language) Language->SetLanguage(index + 1);
  // The screen is rebuilt after translating so its titles and descriptions come from the new
  // language's messages.
  TranslateForm(this);
  BuildScreen();
  setWindowTitle(AnsiToQString(GetMsgText("msgQuickSetup")));
  // The optional hook lets the owner react, with the 0-based index.
  if (hooks.languageChosen) hooks.languageChosen(index);
}

void QuickSetupForm::cbProviderChange() {
  lAccess->show();
  tbAccess->show();
  TPagerService s;
  // The access number comes from the record of the centre named in the box; accessEdited_ is
  // cleared after setText, so the shown number counts as stored, not typed.
  DBGetRecord(fDB->DBPagerService, QStringToAnsi(cbProvider->currentText()), s);
  tbAccess->setText(AnsiToQString(s.AccessID));
  accessEdited_ = false;
}

void QuickSetupForm::cbINETSMSCChange() {
  pSenderID->setVisible(wizard::SenderIdPanelShown(QStringToAnsi(cbINETSMSC->currentText())));
}

void QuickSetupForm::bRegisterTestSMSClick() {
  // The address carries the account key: it goes to the browser only.
  platform::Ui().OpenUrl(settings::CreditOrderUrl(
      gateway_settings::WebHost(), GetGatewayAccountKey(),
      SettingBool(gateway_settings::kWebHttps, gateway_settings::kWebHttpsDefault)));
  // This flag is passed to AsksForTestCredits on later presses of Next.
  TestCreditsRequested = true;
}

void QuickSetupForm::bFinishedClick() {
  // Every box is read whatever the link type; which values to apply is left to
  // wizard::ApplyChoices.
  wizard::Choices c;
  c.linkType = LinkType();
  c.modem = QStringToAnsi(cbModemSelection->currentText());
  c.provider = QStringToAnsi(cbProvider->currentText());
  c.accessNumber = QStringToAnsi(tbAccess->text());
  c.accessNumberEdited = accessEdited_;
  c.gateway = QStringToAnsi(cbINETSMSC->currentText());
  c.senderId = QStringToAnsi(tbSenderID->text());
  c.phonePort = QStringToAnsi(cbLineSelection->currentText());
  // An update comes back when a centre's access number is to change, and it is written only when
  // that centre's record can be read.
  if (const auto update = wizard::ApplyChoices(c, SystemConfig)) {
    TPagerService s;
    if (DBGetRecord(fDB->DBPagerService, update->centre, s) == DBResult::Done) {
      s.AccessID = update->accessId;
      DBUpdateRecord(fDB->DBPagerService, update->centre, s);
    }
  }
  // Completes SystemConfig's link fields from the current service list after the choices are
  // applied.
  wizard::CompleteLinkFields(SystemConfig, settings::ReadServiceInfos());
  // accept() ends exec() in Run with the accepted result; Cancel uses reject().
  accept();
}
