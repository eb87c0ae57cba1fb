/*
 * Owns the configuration window, the SMS service dialog, the wizard and the address-book windows,
 * and wires them together. The service dialog is built before the window that takes a reference to
 * it, and the window before the address-book pages it receives. The constructor adds the Messages
 * page and then fills the window. ShowConfiguration places the window once, centred and kept on
 * screen, then shows it.
 */
#include "ui/config/config_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "storage/records.h"
#include "ui/addressbook/address_book_windows.h"
#include "ui/config/config_form.h"
#include "ui/config/service_details_form.h"
#include "ui/config/settings_logic.h"
#include "ui/messages/messages_tab.h"
#include "ui/wizard/quick_setup_form.h"
#include "ui/wizard/wizard_logic.h"

ConfigWindows::ConfigWindows()
    : serviceDialog_(std::make_unique<TfSMSDetails>()),
      config_(std::make_unique<ConfigForm>(*serviceDialog_)),
      wizard_(std::make_unique<QuickSetupForm>()),
      addressBook_(std::make_unique<AddressBookWindows>(*config_)) {
  auto* messages = new MessagesTab(config_->Signs());
  // The Messages page asks the window's sending hook on every call, so a hook set later still
  // applies.
  messages->hooks.sending = [config = config_.get()] { return config->hooks.sending && config->hooks.sending(); };
  config_->SetTabPage(ConfigForm::kMessages, messages);
  // Runs after all three replacement pages are set, so FormCreate reaches the real pages.
  config_->FormCreate();
  config_->hooks.quickSetup = [this] { wizard_->Run(); };
  wizard_->hooks.languageChosen = [this](int index) { config_->SelectLanguage(index); };
}

ConfigWindows::~ConfigWindows() = default;

void ConfigWindows::ShowConfiguration(const QWidget* over) {
  // Placement happens only on the first show of a hidden window; later shows keep wherever the
  // window was left.
  if (!placed_ && !config_->isVisible()) {
    placed_ = true;
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (screen) {
      const QRect free = screen->availableGeometry();
      QRect place(QPoint(0, 0), config_->size());
      place.moveCenter(over && over->isVisible() ? over->frameGeometry().center() : free.center());
      // Clamps the window inside the available area. max keeps the range valid when the window is
      // wider than the area, which pins it to the left edge. Example: free area 0 to 1919 wide,
      // window 621 wide centred at x 1900, so left 1590 clamps to 1919 − 621 + 1 = 1299.
      place.moveLeft(std::clamp(place.left(), free.left(), std::max(free.left(), free.right() - place.width() + 1)));
      place.moveTop(std::clamp(place.top(), free.top(), std::max(free.top(), free.bottom() - place.height() + 1)));
      config_->move(place.topLeft());
    }
  }
  config_->show();
  config_->raise();
  config_->activateWindow();
}

void ConfigWindows::CloseConfiguration() {
  if (config_->isVisible()) config_->close();
}

void ConfigWindows::RunFirstStartWizard() {
  // The link fields are completed after every wizard run, whether it finished or was cancelled.
  wizard_->Run();
  // Stored whatever ended the wizard: the first send must find what its link needs.
  wizard::CompleteLinkFields(SystemConfig, settings::ReadServiceInfos());
}

void ConfigWindows::Refill() { config_->FormCreate(); }

void ConfigWindows::TranslateListCaptions() { config_->TranslateListCaptions(); }
