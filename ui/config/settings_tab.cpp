/*
 * Builds the Settings page as a form of labelled rows and keeps the global SystemConfig in step
 * with it. FillPage loads the controls from SystemConfig with filling_ set. Each handler writes
 * its control's value into SystemConfig at once, and WindowClosing stores every control again
 * through settings::StoreSettings. A link radio switch runs rbLinkTypeClick, which remembers the
 * centre of the link being left in earlierCentral_, rebuilds the centre list and logs any
 * replacement. ApplyRowVisibility then shows the link's rows and reports through hooks whether a
 * phone port is set.
 */
#include "ui/config/settings_tab.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/settings.h"
#include "common/system_helpers.h"
#include "engine/gateways/gateway_account.h"
#include "engine/serial/serial_com.h"
#include "platform/core/ansi_codec.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "storage/service_queries.h"
#include "ui/config/settings_logic.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/input_controls.h"
#include "ui/skin/skin_loader.h"

namespace {

using platform::AnsiToQString;
using platform::QStringToAnsi;

std::string TextOf(const TKZQComboBox* box) { return QStringToAnsi(box->currentText()); }

// The box is cleared first, so each call replaces its whole list.
void SetItems(TKZQComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const std::string& item : items) box->addItem(AnsiToQString(item));
}

// A port box shows the stored port; an empty one means none.
void SelectPort(TKZQComboBox* box, const std::string& port) {
  // Index 0 holds kNoDevice in the lists PortChoices builds, so an empty stored port shows as
  // none.
  if (port.empty()) {
    box->setCurrentIndex(0);
  } else {
    box->SetText(AnsiToQString(port));
  }
}

QLabel* RowLabel(const char* name, const char* caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

TKZQComboBox* Combo(const char* name, QLabel* label, bool editable, QWidget* parent) {
  auto* box = new TKZQComboBox(parent);
  box->setObjectName(name);
  box->setEditable(editable);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The buddy makes the label's mnemonic focus the box; the speed box is passed no label here.
  if (label) label->setBuddy(box);
  return box;
}

std::vector<std::string> SystemPorts() {
  // The running serial object lists the devices when there is one; otherwise a temporary
  // TSerialCom(0) is made just for the listing.
  if (SerialCom) return SerialCom->GetTapiDeviceList();
  TSerialCom probe(0);
  return probe.GetTapiDeviceList();
}

}  // namespace

SettingsTab::SettingsTab(QWidget* parent) : QWidget(parent) {
  setObjectName("TabGeneral");
  bQuickSetup = new QPushButton("&Quick Setup", this);
  bQuickSetup->setObjectName("bQuickSetup");
  lLanguage = RowLabel("lLanguage", "Language:", this);
  cbLanguage = Combo("cbLanguage", lLanguage, false, this);
  lSkin = RowLabel("lSkin", "Skin:", this);
  cbSkin = Combo("cbSkin", lSkin, false, this);
  lLinkType = RowLabel("lLinkType", "Send SMS through:", this);
  auto* links = new QWidget(this);  // unnamed: its radios belong to the tab
  rbModem = new QRadioButton("Modem", links);
  rbModem->setObjectName("rbModem");
  rbInternet = new QRadioButton("Internet", links);
  rbInternet->setObjectName("rbInternet");
  rbDirectLink = new QRadioButton("Direct Link", links);
  rbDirectLink->setObjectName("rbDirectLink");
  // Checked before the toggled signals are connected below, so this default runs no link logic.
  rbModem->setChecked(true);
  auto* linkRow = new QHBoxLayout(links);
  linkRow->setContentsMargins(0, 0, 0, 0);
  for (QRadioButton* r : {rbModem, rbInternet, rbDirectLink}) linkRow->addWidget(r);
  linkRow->addStretch();
  lCreditsLeft = RowLabel("lCreditsLeft", "", this);
  lCreditsLeft->setTextFormat(Qt::PlainText);  // the count comes from the gateway
  lCreditsLeft->setStyleSheet("color: blue");
  bOrderCredits = new QPushButton("Order new credits", this);
  bOrderCredits->setObjectName("bOrderCredits");
  bOrderCredits->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  lSenderID = RowLabel("lSenderID", "Sender ID:", this);
  tbSenderID = new TKZQEdit(this);
  tbSenderID->setObjectName("tbSenderID");
  lSenderID->setBuddy(tbSenderID);
  lSMSCentral = RowLabel("lSMSCentral", "SMS central:", this);
  cbSMSCentral = Combo("cbSMSCentral", lSMSCentral, false, this);
  lCommPort = RowLabel("lCommPort", "Modem:", this);
  cbComPort = Combo("cbComPort", lCommPort, true, this);
  lPrefix = RowLabel("lPrefix", "Outside line dial prefix:", this);
  tbDialPrefix = new TKZQEdit(this);
  tbDialPrefix->setObjectName("tbDialPrefix");
  lPrefix->setBuddy(tbDialPrefix);
  lMobilePhone = RowLabel("lMobilePhone", "Mobile phone is connected to:", this);
  auto* phone = new QWidget(this);  // unnamed: port, "@", speed, "Bds"
  cbMobilePhone = Combo("cbMobilePhone", lMobilePhone, true, phone);
  Label1 = new QLabel("@", phone);
  Label1->setObjectName("Label1");
  // The speed box has no row label of its own: Label1, the "@", is made its buddy below.
  cbMobilePhoneSpeed = Combo("cbMobilePhoneSpeed", nullptr, false, phone);
  SetTranslatedName(cbMobilePhoneSpeed, "Speed");
  Label2 = new QLabel("Bds", phone);
  Label2->setObjectName("Label2");
  Label1->setBuddy(cbMobilePhoneSpeed);
  auto* phoneRow = new QHBoxLayout(phone);
  phoneRow->setContentsMargins(0, 0, 0, 0);
  phoneRow->addWidget(cbMobilePhone, 3);
  phoneRow->addWidget(Label1);
  phoneRow->addWidget(cbMobilePhoneSpeed, 1);
  phoneRow->addWidget(Label2);
  lCharSet = RowLabel("lCharSet", "Mobile phone character set:", this);
  cbCharSet = Combo("cbCharSet", lCharSet, false, this);
  // Only the speed and character-set lists are fixed here; the other boxes are filled later.
  SetItems(cbMobilePhoneSpeed, settings::PhoneSpeeds());
  SetItems(cbCharSet, settings::CharacterSetTexts());

  auto* top = new QHBoxLayout;
  top->addWidget(bQuickSetup);
  top->addStretch();
  rows_ = new QFormLayout;
  rows_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rows_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  rows_->addRow(lLanguage, cbLanguage);
  rows_->addRow(lSkin, cbSkin);
  rows_->addRow(lLinkType, links);
  rows_->addRow(lCreditsLeft, bOrderCredits);
  rows_->addRow(lSenderID, tbSenderID);
  rows_->addRow(lSMSCentral, cbSMSCentral);
  rows_->addRow(lCommPort, cbComPort);
  rows_->addRow(lPrefix, tbDialPrefix);
  rows_->addRow(lMobilePhone, phone);
  rows_->addRow(lCharSet, cbCharSet);
  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  page->addLayout(rows_);
  page->addStretch();
  // The credits row starts hidden. setRowVisible hides the label lCreditsLeft along with the
  // button, and CreditsShown reads that label's state.
  SetRowVisible(bOrderCredits, false);

  // toggled also fires for the radio that is turned off, so only the one turned on runs the link
  // logic.
  for (QRadioButton* r : {rbModem, rbInternet, rbDirectLink})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) rbLinkTypeClick();
    });
  // activated fires only on a user's choice, not on setCurrentIndex, so these handlers stay quiet
  // while FillPage sets the boxes. The port boxes use currentTextChanged, which also fires for
  // typed and programmatic changes, hence the filling_ check.
  connect(cbSMSCentral, &QComboBox::activated, this, [this] { cbSMSCentralChange(); });
  connect(cbSkin, &QComboBox::activated, this, [this] { cbSkinChange(); });
  connect(cbLanguage, &QComboBox::activated, this, [this] { cbLanguageChange(); });
  connect(cbComPort, &QComboBox::currentTextChanged, this, [this] {
    if (!filling_) cbComPortChange();
  });
  connect(cbMobilePhone, &QComboBox::currentTextChanged, this, [this] {
    if (!filling_) cbMobilePhoneChange();
  });
  connect(cbMobilePhoneSpeed, &QComboBox::activated, this, [this] { cbMobilePhoneSpeedChange(); });
  connect(cbCharSet, &QComboBox::activated, this, [this] { cbCharSetChange(); });
  connect(bQuickSetup, &QPushButton::clicked, this, &SettingsTab::bQuickSetupClick);
  connect(bOrderCredits, &QPushButton::clicked, this, &SettingsTab::bOrderCreditsClick);
}

void SettingsTab::SetRowVisible(QWidget* field, bool visible) { rows_->setRowVisible(field, visible); }

// Any state with neither Internet nor Direct Link checked counts as modem.
int SettingsTab::CheckedLinkType() const {
  if (rbInternet->isChecked()) return ltInternet;
  if (rbDirectLink->isChecked()) return ltDirectLink;
  return ltModem;
}

std::vector<std::string> SettingsTab::CentreItems() const {
  std::vector<std::string> items;
  for (int i = 0; i < cbSMSCentral->count(); ++i) items.push_back(QStringToAnsi(cbSMSCentral->itemText(i)));
  return items;
}

void SettingsTab::FillCentreList(const std::vector<std::string>& items, int selected) {
  SetItems(cbSMSCentral, items);
  cbSMSCentral->setCurrentIndex(selected);
}

void SettingsTab::SelectLanguage(int index) { cbLanguage->setCurrentIndex(index); }

void SettingsTab::FillPage() {
  // Centres remembered during an earlier fill are dropped, so link switches start fresh each time
  // the page is filled.
  filling_ = true;
  for (std::string& earlier : earlierCentral_) earlier.clear();
  // The window is made at start-up: filling it never changes the configured
  // centre the program sends through (the link's radio below narrows the list).
  const std::string configured = SystemConfig.SMSCentral;
  // Step 3 on: the language list was filled by the window's translation.
  cbLanguage->setCurrentIndex(SystemConfig.Language);
  // An unusable Skins.DB (a folder or a FIFO in its place) leaves the list empty.
  SetItems(cbSkin, skin::SkinNames());
  cbSkin->SetText(AnsiToQString(SystemConfig.Skin));
  // Any stored link type other than internet or direct link checks Modem.
  QRadioButton* link = SystemConfig.LinkType == ltInternet     ? rbInternet
                       : SystemConfig.LinkType == ltDirectLink ? rbDirectLink
                                                               : rbModem;
  link->setChecked(true);  // runs the link logic when the radio was not checked
  tbSenderID->setText(AnsiToQString(SystemConfig.SenderID));
  // The link's own centres at once (the direct link lists every service): a
  // centre the link cannot use never shows as its choice, not even before
  // the window's activation (which logs a replacement) or when the window
  // is filled again after Quick Setup.
  const std::vector<std::string> services = DBReadKeys(fDB->DBPagerService);
  // The direct link gets every table key as its current items. Only items and selected are used,
  // so a replacement is neither stored nor logged here.
  const settings::CentreChoices choices =
      settings::CentreChoicesForLink(SystemConfig.LinkType, settings::ReadServiceInfos(), configured, services);
  FillCentreList(choices.items, choices.selected);
  // Undoes any change the link logic made when setChecked switched the radio above.
  SystemConfig.SMSCentral = configured;
  // One list serves both port boxes, so both offer the same ports.
  const std::vector<std::string> ports = settings::PortChoices(SystemPorts());
  SetItems(cbComPort, ports);
  SelectPort(cbComPort, SystemConfig.CommPort);
  SetItems(cbMobilePhone, ports);
  SelectPort(cbMobilePhone, SystemConfig.MobilePort);
  cbCharSet->setCurrentIndex(SystemConfig.CharacterSet);
  DirectLinkMode = SystemConfig.LinkType == ltDirectLink;
  tbDialPrefix->setText(AnsiToQString(SystemConfig.DialPrefix));
  cbMobilePhoneSpeed->SetText(AnsiToQString(SystemConfig.MobilePhoneSpeed));
  // Cleared before the rows are applied, so later text changes in the port boxes are stored again.
  filling_ = false;
  ApplyRowVisibility();
  ShowCreditsLabel();
}

void SettingsTab::ApplyRowVisibility() {
  const int link = CheckedLinkType();
  // The sender-ID row follows whether the configured centre supports scSenderID, and the credits
  // row whether it is kMakersGateway on the internet link, so both rows change with the centre.
  const settings::RowVisibility rows =
      settings::RowsFor(link, ServiceSupports(SystemConfig.SMSCentral, scSenderID), SystemConfig.SMSCentral);
  SetRowVisible(cbComPort, rows.modemRows);
  SetRowVisible(tbDialPrefix, rows.modemRows);
  SetRowVisible(cbSMSCentral, rows.centralRow);
  SetRowVisible(tbSenderID, rows.senderIdRow);
  SetRowVisible(bOrderCredits, rows.credits);
  // The phone hook is told on every call, from the stored mobile port rather than from the box
  // text.
  const bool phone = settings::PhoneChoicesEnabled(SystemConfig.MobilePort);
  if (hooks.phonePresent) hooks.phonePresent(phone);
}

void SettingsTab::rbLinkTypeClick() {
  const int link = CheckedLinkType();
  const std::vector<settings::ServiceInfo> services = settings::ReadServiceInfos();
  // On entry, SystemConfig.LinkType still holds the link being left, so its centre is remembered
  // before the new link is stored. The bound check keeps a stored type outside the array from
  // indexing earlierCentral_. Running again for the same link remembers nothing.
  if (SystemConfig.LinkType != link && SystemConfig.LinkType >= 0 &&
      static_cast<size_t>(SystemConfig.LinkType) < std::size(earlierCentral_))
    earlierCentral_[SystemConfig.LinkType] = SystemConfig.SMSCentral;
  SystemConfig.LinkType = link;
  DirectLinkMode = link == ltDirectLink;
  // E.g. leaving the modem link with dial-up M for the internet: M is remembered for the modem
  // link. The start centre is the gateway last used on the internet when the table still holds it,
  // else M, which the choices then replace.
  SystemConfig.SMSCentral =
      settings::CentreForLinkSwitch(link, services, SystemConfig.SMSCentral, earlierCentral_[link]);
  const settings::CentreChoices choices =
      settings::CentreChoicesForLink(link, services, SystemConfig.SMSCentral, CentreItems());
  FillCentreList(choices.items, choices.selected);
  // Logged before SMSCentral is overwritten, so after the message text the line reads old centre
  // => new centre.
  if (!choices.replacedKey.empty())
    SessionLog(0, GetMsgText(choices.replacedKey) + SystemConfig.SMSCentral + " => " + choices.central);
  SystemConfig.SMSCentral = choices.central;
  ApplyRowVisibility();
}

void SettingsTab::RefreshCentres(bool keepShownChoice) {
  const std::string shown = TextOf(cbSMSCentral);
  // On the direct link CentreChoicesForLink keeps the box's items, so the box is reloaded from the
  // table first; otherwise records added or deleted since the last fill would not show.
  if (CheckedLinkType() == ltDirectLink) {
    const std::vector<std::string> services = DBReadKeys(fDB->DBPagerService);
    FillCentreList(services, settings::IndexOfText(services, SystemConfig.SMSCentral));
  }
  // When the stored link matches the checked radio, this only rebuilds the list and remembers
  // nothing in earlierCentral_.
  rbLinkTypeClick();
  if (!keepShownChoice) return;
  // Showing the remembered choice again leaves the configured centre as is.
  const std::string configured = SystemConfig.SMSCentral;
  const int again = settings::IndexOfText(CentreItems(), shown);
  // Shows the remembered text if the new list still has it, else the first item, else none.
  cbSMSCentral->setCurrentIndex(again >= 0 ? again : (cbSMSCentral->count() > 0 ? 0 : -1));
  SystemConfig.SMSCentral = configured;
}

void SettingsTab::cbSMSCentralChange() {
  const std::string chosen = TextOf(cbSMSCentral);
  // The choice is cut to the stored width. The rows and the credits label are refreshed because
  // the sender ID and credits depend on the centre.
  SystemConfig.SMSCentral = settings::Cut(chosen, TSystemConfig::kCentralSize);
  ApplyRowVisibility();
  ShowCreditsLabel();
}

void SettingsTab::cbSkinChange() {
  const std::string chosen = settings::Cut(TextOf(cbSkin), TSystemConfig::kSkinSize);
  // An empty reply from applySkin means the skin was taken; a non-empty reply is the reason it was
  // refused. Without the hook, every choice is taken.
  const std::string refusal = hooks.applySkin ? hooks.applySkin(chosen) : std::string();
  if (refusal.empty()) {
    SystemConfig.Skin = chosen;
    return;
  }
  // The skin in use stays: on screen, in the box and in the configuration.
  cbSkin->SetText(AnsiToQString(SystemConfig.Skin));
  ShowMsgBox(this, kAppTitle, 1, GetMsgText("msgSkinNotUsable") + " " + chosen + " (" + refusal + ")");
}

void SettingsTab::cbLanguageChange() {
  const int index = cbLanguage->currentIndex();
  SystemConfig.Language = index;
  if (Language) Language->SetLanguage(index + 1);
  if (hooks.languageChosen) hooks.languageChosen(index);
}

void SettingsTab::cbComPortChange() {
  // The choice is only stored: the modem port affects no rows, unlike the phone port below.
  SystemConfig.CommPort = settings::Cut(TextOf(cbComPort), TSystemConfig::kPortSize);
}

void SettingsTab::cbMobilePhoneChange() {
  SystemConfig.MobilePort = settings::Cut(TextOf(cbMobilePhone), TSystemConfig::kPortSize);
  // The rows are reapplied because the phone hook depends on this port.
  ApplyRowVisibility();
}

void SettingsTab::cbMobilePhoneSpeedChange() {
  SystemConfig.MobilePhoneSpeed = settings::Cut(TextOf(cbMobilePhoneSpeed), TSystemConfig::kSpeedSize);
}

void SettingsTab::cbCharSetChange() {
  const int chosen = cbCharSet->currentIndex();
  // Stored texts are bytes of the code page in force: another page shows
  // their letters beyond ASCII as other letters from the next start (a
  // service "Café" becomes "Cafй"). The user decides knowing that.
  const int page = ConfiguredAnsiCodePage(chosen);
  // Asks only when ConfiguredAnsiCodePage gives a page other than the one in force; a set with the
  // same page is stored without a question.
  if (page != platform::AnsiCodePage()) {
    const std::string text = GetMsgText("msgCodePageChange",
                                        "From the next start the program reads every stored text (names, services, "
                                        "messages) in another code page: letters beyond plain ASCII will show as "
                                        "other letters. Change the character set?") +
                             " (" + std::to_string(platform::AnsiCodePage()) + " -> " + std::to_string(page) + ")";
    if (ShowMsgBoxEx(this, kAppTitle, platform::kBoxOkCancel | platform::kBoxIconWarning | platform::kBoxDefault2,
                     text, 0) != platform::kIdOk) {
      // Cancel puts the box back to the stored set, which stays unchanged.
      cbCharSet->setCurrentIndex(SystemConfig.CharacterSet);
      return;
    }
  }
  SystemConfig.CharacterSet = chosen;
}

void SettingsTab::bQuickSetupClick() {
  if (hooks.quickSetup) hooks.quickSetup();
}

void SettingsTab::bOrderCreditsClick() {
  // The address carries the account key: it goes to the browser only.
  const std::string url = settings::CreditOrderUrl(
      gateway_settings::WebHost(), GetGatewayAccountKey(),
      SettingBool(gateway_settings::kWebHttps, gateway_settings::kWebHttpsDefault));
  platform::Ui().OpenUrl(url);
}

// lCreditsLeft is the credits row's label, so this follows the credits flag that
// ApplyRowVisibility last set.
bool SettingsTab::CreditsShown() const { return !lCreditsLeft->isHidden(); }

void SettingsTab::ShowCreditsLabel() {
  // Puts the GatewayCredits count into the first %s of the translated format; it is rebuilt on
  // each fill and on each centre choice.
  lCreditsLeft->setText(AnsiToQString(settings::CreditsLabelText(GetMsgText("msgCreditsLeft"), GatewayCredits)));
}

// Reads every control again and writes them all in one pass, so the box texts overwrite what the
// handlers stored, including the SMS centre shown in its box.
void SettingsTab::WindowClosing() {
  settings::SettingsValues v;
  // Without a language file there is nothing to choose: keep the stored one.
  v.language = cbLanguage->currentIndex() >= 0 ? cbLanguage->currentIndex() : SystemConfig.Language;
  v.linkType = CheckedLinkType();
  v.skin = TextOf(cbSkin);
  v.senderId = QStringToAnsi(tbSenderID->text());
  v.central = TextOf(cbSMSCentral);
  v.commPort = TextOf(cbComPort);
  v.mobilePort = TextOf(cbMobilePhone);
  // A value no item shows was repaired at start-up; keep it rather than store -1.
  v.characterSet = cbCharSet->currentIndex() >= 0 ? cbCharSet->currentIndex() : SystemConfig.CharacterSet;
  v.speed = TextOf(cbMobilePhoneSpeed);
  v.dialPrefix = QStringToAnsi(tbDialPrefix->text());
  settings::StoreSettings(v, SystemConfig);
}
