#pragma once
// The Settings tab: language, skin, link and the link's centre and devices,
// sender ID, dial prefix, the phone's port, speed and character set; the
// maker's gateway credits. Every choice changes SystemConfig at once; the
// sender ID and the dial prefix reach it when the window closes.
#include <QWidget>
#include <functional>
#include <string>

#include "ui/config/config_tab_page.h"

class QFormLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class TKZQComboBox;
class TKZQEdit;

class SettingsTab : public QWidget, public ConfigTabPage {
  Q_OBJECT
 public:
  explicit SettingsTab(QWidget* parent = nullptr);

  struct Hooks {
    // The main window shows the chosen skin; empty, or why it cannot.
    std::function<std::string(const std::string& skin)> applySkin;
    std::function<void(int index)> languageChosen;  // translator set; the windows follow
    std::function<void()> quickSetup;               // the wizard, then the window is filled again
    std::function<void(bool)> phonePresent;         // the phone's import and inbox choices
  };
  Hooks hooks;

  void FillPage() override;  // the controls from SystemConfig and the databases
  void WindowClosing() override;  // the controls' texts into SystemConfig, cut

  void rbLinkTypeClick();
  void cbSMSCentralChange();
  void cbSkinChange();
  void cbLanguageChange();
  void cbComPortChange();
  void cbMobilePhoneChange();
  void cbMobilePhoneSpeedChange();
  void cbCharSetChange();
  void bQuickSetupClick();
  void bOrderCreditsClick();
  // The credits label's text from GatewayCredits.
  void ShowCreditsLabel();
  bool CreditsShown() const;
  // Refills the centre list after the service table changed, keeping the
  // shown choice when it still exists (the configured centre stays).
  void RefreshCentres(bool keepShownChoice);
  // The language choice's items (the translator fills them) and selection.
  void SelectLanguage(int index);

  QLabel *lLanguage, *lSkin, *lLinkType, *lCreditsLeft, *lSenderID, *lSMSCentral, *lCommPort, *lPrefix,
      *lMobilePhone, *Label1, *Label2, *lCharSet;
  TKZQComboBox *cbLanguage, *cbSkin, *cbSMSCentral, *cbComPort, *cbMobilePhone, *cbMobilePhoneSpeed,
      *cbCharSet;
  QPushButton *bQuickSetup, *bOrderCredits;
  QRadioButton *rbModem, *rbInternet, *rbDirectLink;
  TKZQEdit *tbSenderID, *tbDialPrefix;

 private:
  int CheckedLinkType() const;
  void SetRowVisible(QWidget* field, bool visible);
  void ApplyRowVisibility();
  void FillCentreList(const std::vector<std::string>& items, int selected);
  std::vector<std::string> CentreItems() const;
  QFormLayout* rows_;
  bool filling_ = false;
  // The centre each link had when the user switched away from it, so that
  // switching back brings it back (index: LinkType, 0 to 4).
  std::string earlierCentral_[5];
};
