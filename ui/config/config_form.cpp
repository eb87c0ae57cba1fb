/*
 * Builds the six-tab configuration window and coordinates its pages. The settings, SMS centre and
 * terminal pages are made here; the other three start as bare QWidget placeholders that SetTabPage
 * swaps for real pages. The window calls pages only through ConfigTabPage, found by dynamic_cast,
 * so placeholders get no calls. It reaches the main window only through hooks, and it checks each
 * hook before calling it. It fills the pages on FormCreate, reads credits on activation, refreshes
 * a list tab when its file changed, and stores the configuration on close.
 */
#include "ui/config/config_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "engine/gateways/gateway_account.h"
#include "engine/internet/inet_com.h"
#include "engine/system_config.h"
#include "storage/databases.h"
#include "ui/config/config_tab_page.h"
#include "ui/config/service_details_logic.h"
#include "ui/config/services_tab.h"
#include "ui/config/settings_logic.h"
#include "ui/config/settings_tab.h"
#include "ui/config/terminal_tab.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/form_translator.h"
#include "ui/controls/input_controls.h"
#include "ui/controls/window_accessibility.h"
#include "ui/help/help_topics.h"

namespace {

struct TabSpec {
  const char* name;
  const char* caption;
};
// Indexed by the Tab enum, so the order must stay kSettings through kTerminal: names and captions
// are looked up by tab number.
constexpr TabSpec kTabs[ConfigForm::kTabCount] = {
    {"TabGeneral", "&Settings"},        {"TabAddressBook", "&Address Book"},
    {"TabContactList", "&Contact List"}, {"TabSMSCentrals", "SMS &central"},
    {"TabMessages", "&Messages"},        {"TabTerminal", "&Terminal"},
};

// The file whose changes a tab's list follows (entries of ListedFileAges).
const std::string* ListedFile(int tab) {
  // Only the four list tabs have a file. nullptr tells TTabChange to skip the signature check.
  switch (tab) {
    case ConfigForm::kSmsCentrals: return &kServicesFile;
    case ConfigForm::kMessages: return &kMessagesFile;
    case ConfigForm::kAddressBook: return &kAddressFile;
    case ConfigForm::kContactList: return &kContactListFile;
    default: return nullptr;
  }
}
int ListedIndex(int tab) {
  // Maps the list tabs to slots 0 to 3 of listedFileAges_. TTabChange calls this only after
  // ListedFile gave a file, so the default is reached only for kContactList.
  switch (tab) {
    case ConfigForm::kSmsCentrals: return 0;
    case ConfigForm::kMessages: return 1;
    case ConfigForm::kAddressBook: return 2;
    default: return 3;
  }
}

// Null for the placeholders and for any page that does not derive from ConfigTabPage.
ConfigTabPage* PageCalls(QWidget* page) { return dynamic_cast<ConfigTabPage*>(page); }

}  // namespace

ConfigForm::ConfigForm(TfSMSDetails& serviceDialog, QWidget* parent) : QWidget(parent, Qt::Window) {
  ReportAsWindow(this);
  setObjectName("ConfigForm");
  setWindowTitle("System");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                 Qt::WindowContextHelpButtonHint);
  resize(621, 369);
  TTab = new QTabWidget(this);
  TTab->setObjectName("TTab");
  SetTranslatedName(TTab, "System");
  TTab->setUsesScrollButtons(false);
  TabGeneral = new SettingsTab;
  TabSMSCentrals = new ServicesTab(signs_, serviceDialog);
  TabTerminal = new TerminalTab;
  for (int i = 0; i < kTabCount; ++i) {
    // Keeps the three pages built above at their tabs; every other tab gets a bare QWidget until
    // SetTabPage replaces it.
    QWidget* page = i == kSettings      ? static_cast<QWidget*>(TabGeneral)
                    : i == kSmsCentrals ? static_cast<QWidget*>(TabSMSCentrals)
                    : i == kTerminal    ? static_cast<QWidget*>(TabTerminal)
                                        : new QWidget;
    page->setObjectName(kTabs[i].name);
    pages_[static_cast<size_t>(i)] = page;
    TTab->addTab(page, kTabs[i].caption);
  }
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  SetTranslatedName(Panel1, "Close");
  bClose = new QPushButton("&Close", Panel1);
  bClose->setObjectName("bClose");
  // Centred whatever the width: (panel width - button width) / 2.
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->addStretch();
  bottom->addWidget(bClose);
  bottom->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->addWidget(TTab, 1);
  layout->addWidget(Panel1);

  // The settings page's hooks forward to this window's hooks, which are read at call time, so
  // hooks set after construction still take effect. An unset applySkin gives an empty string.
  TabGeneral->hooks.applySkin = [this](const std::string& skin) {
    return hooks.applySkin ? hooks.applySkin(skin) : std::string();
  };
  TabGeneral->hooks.languageChosen = [this](int index) { cbLanguageChange(index); };
  // After the wizard, every control is refilled from the configuration it left.
  TabGeneral->hooks.quickSetup = [this] {
    if (hooks.quickSetup) hooks.quickSetup();
    FormCreate();
  };
  TabGeneral->hooks.phonePresent = [this](bool present) {
    if (hooks.phonePresent) hooks.phonePresent(present);
  };
  TabSMSCentrals->serviceChanged = [this](const std::string& oldName, const std::string& newName) {
    ServiceChanged(oldName, newName);
  };
  // The default credit reader uses the shared link when one exists, and otherwise a link built for
  // this one call.
  hooks.readCredits = [] {
    if (INETCom) {
      GetGatewayCredits(*INETCom);
    } else {
      TINETCom link(0);
      GetGatewayCredits(link);
    }
  };
  NameTabPages();
  help::InstallHelpKey(this);
  connect(TTab, &QTabWidget::currentChanged, this, &ConfigForm::TTabChange);
  connect(bClose, &QPushButton::clicked, this, &ConfigForm::bCloseClick);
}

QWidget* ConfigForm::Page(Tab tab) const { return pages_[static_cast<size_t>(tab)]; }

void ConfigForm::SetTabPage(Tab tab, QWidget* page) {
  QWidget* old = Page(tab);
  // The blocker keeps removeTab and insertTab from emitting currentChanged, which would run
  // TTabChange on a shifting index. If the replaced tab was the current one, it is selected again.
  const bool current = TTab->currentIndex() == tab;
  page->setObjectName(kTabs[tab].name);
  // The caption is taken from the existing tab, so a translated caption carries over to the new
  // page.
  const QString caption = TTab->tabText(tab);
  {
    const QSignalBlocker quiet(TTab);
    TTab->removeTab(tab);
    TTab->insertTab(tab, page, caption);
    page->setAccessibleName(QString(caption).remove('&'));
    if (current) TTab->setCurrentIndex(tab);
  }
  pages_[static_cast<size_t>(tab)] = page;
  // The placeholder is deleted only after the new page is in place. No pointer to it may be kept
  // past this call.
  delete old;
}

void ConfigForm::FormCreate() {
  Retranslate();
  // Fills the list pages, then the settings page, then Messages last. Pages without ConfigTabPage
  // are skipped.
  for (Tab tab : {kAddressBook, kContactList, kSmsCentrals})
    if (ConfigTabPage* calls = PageCalls(Page(tab))) calls->FillPage();
  TabGeneral->FillPage();
  if (ConfigTabPage* calls = PageCalls(Page(kMessages))) calls->FillPage();
  {
    // Selecting Settings with signals blocked keeps TTabChange from running for this switch.
    const QSignalBlocker quiet(TTab);
    TTab->setCurrentIndex(kSettings);
  }
  TabGeneral->ShowCreditsLabel();
}

void ConfigForm::FormActivate() {
  HelpTopic = help::kConfigurationTopic;
  TabGeneral->rbLinkTypeClick();
  const bool sending = hooks.sending && hooks.sending();
  if (settings::ShouldReadCredits(creditsRead_, TabGeneral->CreditsShown(), sending)) {
    if (hooks.showStatus) hooks.showStatus();
    // Set first: a failed request is not repeated.
    creditsRead_ = true;
    if (hooks.readCredits) hooks.readCredits();
    if (hooks.closeStatus) hooks.closeStatus();
  }
  TabGeneral->ShowCreditsLabel();
}

void ConfigForm::TTabChange(int index) {
  // Compares the tab file's current signature with the one recorded at the last refresh. A change
  // records the new signature and refreshes once, so returning to an unchanged tab does nothing.
  if (const std::string* file = ListedFile(index)) {
    platform::FileSignature& listed = listedFileAges_[static_cast<size_t>(ListedIndex(index))];
    const platform::FileSignature now = platform::GetFileSignature(ApplicationDir + *file);
    if (!(now == listed)) {
      listed = now;
      // The SMS centre tab refreshes the settings page's centre choices instead of calling the
      // page itself.
      if (index == kSmsCentrals) {
        TabGeneral->RefreshCentres(true);
      } else if (ConfigTabPage* calls = PageCalls(Page(static_cast<Tab>(index)))) {
        calls->PageShown();
      }
    }
  }
  TabGeneral->ShowCreditsLabel();
}

void ConfigForm::FormClose() {
  // Each page that implements ConfigTabPage stores its state before the configuration is written.
  for (QWidget* page : pages_)
    if (ConfigTabPage* calls = PageCalls(page)) calls->WindowClosing();
  const std::string failure = StoreSystemConfig();
  if (!failure.empty()) ShowMsgBox(this, kAppTitle, 1, failure);
  if (hooks.afterClose) hooks.afterClose();
}

bool ConfigForm::event(QEvent* event) {
  // Activation runs FormActivate before the normal event handling.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(event);
}

void ConfigForm::closeEvent(QCloseEvent* event) {
  FormClose();
  // Accepting the close of this top-level widget hides it; nothing here deletes it.
  event->accept();
}

void ConfigForm::bCloseClick() {
  close();
  if (hooks.activateMainWindow) hooks.activateMainWindow();
}

void ConfigForm::SelectLanguage(int index) {
  TabGeneral->SelectLanguage(index);
  TabGeneral->cbLanguageChange();
}

void ConfigForm::cbLanguageChange(int index) {
  Retranslate();
  TabGeneral->SelectLanguage(index);
  if (hooks.translateMainWindow) hooks.translateMainWindow();
  TranslateListCaptions();
  TabGeneral->ShowCreditsLabel();
}

void ConfigForm::Retranslate() {
  TranslateForm(this, TabGeneral->cbLanguage);
  NameTabPages();
}

void ConfigForm::NameTabPages() {
  for (int i = 0; i < TTab->count(); ++i) {
    QString caption = TTab->tabText(i);
    TTab->widget(i)->setAccessibleName(caption.remove('&'));
  }
}

void ConfigForm::TranslateListCaptions() {
  for (QWidget* page : pages_)
    if (ConfigTabPage* calls = PageCalls(page)) calls->TranslateListCaptions();
}

void ConfigForm::ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                                     const std::string& receipt) {
  if (auto* observer = dynamic_cast<MsgChangeObserver*>(Page(kMessages)))
    observer->ShowMsgChangeInList(id, state, folder, receipt);
}

void ConfigForm::ServiceChanged(const std::string& oldName, const std::string& newName) {
  // A new record joins the choices; the configured centre stays as it is.
  if (oldName.empty()) {
    TabGeneral->RefreshCentres(true);
    return;
  }
  // CentralAfterChange gives the centre to configure after a rename, or nothing. The configuration
  // changes, and the change is logged, only when the result differs from the current centre.
  // RefreshCentres(false) follows in every case.
  const std::optional<std::string> central = services::CentralAfterChange(
      SystemConfig.LinkType, SystemConfig.SMSCentral, oldName, newName, settings::ReadServiceInfos());
  if (central && *central != SystemConfig.SMSCentral) {
    SessionLog(0, GetMsgText("msgCentralReplaced") + SystemConfig.SMSCentral + " => " + *central);
    SystemConfig.SMSCentral = *central;
  }
  TabGeneral->RefreshCentres(false);
}
