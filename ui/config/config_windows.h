#pragma once
// The configuration family of windows, made once at start-up in the
// program's order (service dialog, configuration window, setup wizard) and
// wired to each other. The main window reaches them through the calls
// below; they reach the main window through ConfigForm::hooks.
#include <memory>

class AddressBookWindows;
class ConfigForm;
class QuickSetupForm;
class TfSMSDetails;

class QWidget;

class ConfigWindows {
 public:
  ConfigWindows();  // the configuration window fills itself from the databases
  ~ConfigWindows();
  ConfigWindows(const ConfigWindows&) = delete;
  ConfigWindows& operator=(const ConfigWindows&) = delete;

  // The System key: the configuration window, not modal. Its first showing
  // is centred over the window over (the phone), or over the screen, and
  // kept on the screen: without a window manager nothing else places it.
  void ShowConfiguration(const QWidget* over = nullptr);
  // Quit: a shown configuration window is closed, which stores the settings.
  void CloseConfiguration();
  // The first start: the wizard, modal. The caller then sets FirstRun,
  // stores SystemConfig and calls Refill.
  void RunFirstStartWizard();
  // Fills the configuration window again from SystemConfig.
  void Refill();
  // The configuration window's list captions in the current language.
  void TranslateListCaptions();

  TfSMSDetails& ServiceDialog() { return *serviceDialog_; }
  ConfigForm& Config() { return *config_; }
  QuickSetupForm& Wizard() { return *wizard_; }
  AddressBookWindows& AddressBook() { return *addressBook_; }

 private:
  std::unique_ptr<TfSMSDetails> serviceDialog_;
  std::unique_ptr<ConfigForm> config_;
  std::unique_ptr<QuickSetupForm> wizard_;
  std::unique_ptr<AddressBookWindows> addressBook_;  // its pages belong to config_
  bool placed_ = false;
};
