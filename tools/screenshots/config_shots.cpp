/*
 * Gives a stored gateway account fixture credentials, sets the system configuration for an
 * Internet link, and then walks the configuration window, service dialog and setup wizard through
 * their screens. Each step saves a PNG. Each link type is chosen with the controls, as a user
 * would, before its shot. The result is false if any file failed.
 */
#include "tools/screenshots/config_shots.h"
#include "tools/screenshots/save_window.h"

#include <QApplication>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>

#include "common/globals.h"
#include "common/session_log.h"
#include "storage/databases.h"
#include "ui/config/config_form.h"
#include "ui/config/config_windows.h"
#include "ui/config/service_details_form.h"
#include "ui/config/services_tab.h"
#include "ui/config/settings_tab.h"
#include "ui/controls/input_controls.h"
#include "ui/wizard/quick_setup_form.h"

namespace {

// An account as a user fills it in: the list shows its password masked.
void FillAccounts() {
  TPagerService s;
  // The account is filled in only when that record exists; otherwise it is skipped without an
  // error.
  if (DBGetRecord(fDB->DBPagerService, "(Internet) Clickatell", s) == DBResult::Done) {
    s.AccessID = "anna.berger";
    s.API_ID = "3456789";
    s.AccessPassword = "not shown";
    DBUpdateRecord(fDB->DBPagerService, s.ServiceName, s);
  }
}

}  // namespace

bool ShootConfigurationWindows(const QString& out) {
  FillAccounts();
  SystemConfig.LinkType = ltInternet;
  SystemConfig.SMSCentral = "(Internet) KZQ Software";
  SystemConfig.SenderID = "Anna";
  SystemConfig.MobilePort = "(None)";
  SystemConfig.MobilePhoneSpeed = "9600";
  SystemConfig.CommPort = "(None)";
  ConfigWindows windows;
  ConfigForm& config = windows.Config();
  // The credits hook sets a fixed balance of 250 instead of asking the gateway.
  config.hooks.readCredits = [] { GatewayCredits = 250; };
  bool ok = true;

  config.FormActivate();
  ok = SaveWindowPicture(config, out + "config-settings-internet.png") && ok;
  // Clicking the radio buttons, rather than setting the fields directly, runs the same handlers a
  // user's click would, so the tab shows what that link type shows.
  config.TabGeneral->rbModem->click();
  config.TabGeneral->tbDialPrefix->setText("0");
  ok = SaveWindowPicture(config, out + "config-settings-modem.png") && ok;
  config.TabGeneral->rbDirectLink->click();
  config.TabGeneral->cbMobilePhone->setEditText("/dev/ttyUSB0");
  ok = SaveWindowPicture(config, out + "config-settings-phone.png") && ok;
  config.TTab->setCurrentIndex(ConfigForm::kSmsCentrals);
  ok = SaveWindowPicture(config, out + "config-sms-central.png") && ok;
  // The lines are logged before the Terminal tab is selected for its shot.
  for (const char* line : {"Application started", "Running on Linux", "Connecting to www.kzqnet.example",
                           "Server reply: [4711] The server accepted the message."})
    SessionLog(0, line);
  config.TTab->setCurrentIndex(ConfigForm::kTerminal);
  ok = SaveWindowPicture(config, out + "config-terminal.png") && ok;
  config.hide();

  TfSMSDetails& dialog = windows.ServiceDialog();
  // One dialog is reused for both services and is hidden between them, so each Prepare fills it
  // afresh.
  dialog.Prepare("(Internet) Clickatell", 1);
  ok = SaveWindowPicture(dialog, out + "service-gateway.png") && ok;
  dialog.hide();
  dialog.Prepare("Example SMS centre (UCP)", 1);
  ok = SaveWindowPicture(dialog, out + "service-dialup.png") && ok;
  dialog.hide();

  QuickSetupForm& wizard = windows.Wizard();
  wizard.FormShow();
  ok = SaveWindowPicture(wizard, out + "wizard-welcome.png") && ok;
  // Two Next clicks lead from the welcome screen to the link choice.
  wizard.bNextClick();
  wizard.bNextClick();
  ok = SaveWindowPicture(wizard, out + "wizard-link.png") && ok;
  struct Shot {
    QRadioButton* link;
    const char* file;
  } shots[] = {{wizard.rb3, "wizard-internet.png"}, {wizard.rb1, "wizard-modem.png"},
               {wizard.rb4, "wizard-phone.png"}};
  // For each link type, the button is checked, Next shows that type's page for the shot, and Back
  // returns to the link choice for the next one.
  for (const Shot& shot : shots) {
    shot.link->setChecked(true);
    wizard.bNextClick();
    ok = SaveWindowPicture(wizard, out + shot.file) && ok;
    wizard.bBackClick();
  }
  wizard.hide();
  return ok;
}
