/*
 * Fills the address book and two contact lists with fixture entries, then opens the configuration
 * windows and saves tabs and dialogs in turn. Each tab is selected before its shot, and each
 * window is hidden after its shot. Every picture is attempted even after one fails; the result is
 * false if any write failed.
 */
#include "tools/screenshots/addressbook_shots.h"
#include "tools/screenshots/save_window.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>

#include "common/globals.h"
#include "storage/address_book.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "ui/addressbook/address_book_windows.h"
#include "ui/addressbook/address_details_form.h"
#include "ui/addressbook/import_form.h"
#include "ui/config/config_form.h"
#include "ui/config/config_windows.h"
#include "ui/contacts/contact_list_box.h"
#include "ui/contacts/contact_list_form.h"

namespace {

// The book and lists of these pictures only, whatever earlier pictures stored.
void FillBook() {
  // Every stored list is deleted first, so only the two lists saved below appear in the pictures.
  for (const std::string& list : GetContactListNames()) DBDeleteRecord(fDB->ContactListDB, list);
  ReplaceAddressBook({{"Anna Berger", "+44 7700 900123"},
                      {"Ben Okafor", "+44 7700 900456"},
                      {"Clara Vogel", "+49 170 1234567"},
                      {"Dev Patel", "+44 7700 900789"},
                      {"Emma Lund", "+46 70 123 45 67"}});
  SaveContactList("FAMILY", "", {"Anna Berger", "Clara Vogel"});
  SaveContactList("TEAM", "", {"Ben Okafor", "Dev Patel", "Emma Lund"});
}

}  // namespace

bool ShootAddressBookWindows(const QString& out) {
  FillBook();
  SystemConfig.MobilePort = "/dev/ttyUSB0";
  // The link type is set before the windows are built.
  SystemConfig.LinkType = ltModem;  // listing Sent asks no gateway for reports
  ConfigWindows windows;
  ConfigForm& config = windows.Config();
  // The credits hook does nothing, so no gateway is asked while the tabs are shown.
  config.hooks.readCredits = [] {};
  AddressBookWindows& family = windows.AddressBook();
  bool ok = true;
  config.TTab->setCurrentIndex(ConfigForm::kAddressBook);
  // The call comes before && ok, so it still runs when an earlier shot has failed.
  ok = SaveWindowPicture(config, out + "config-address-book.png") && ok;
  config.TTab->setCurrentIndex(ConfigForm::kContactList);
  ok = SaveWindowPicture(config, out + "config-contact-lists.png") && ok;
  config.hide();

  TfAddressDetails& dialog = family.AddressDialog();
  dialog.Prepare("Clara Vogel", "+49 170 1234567", 1);
  ok = SaveWindowPicture(dialog, out + "address-dialog.png") && ok;
  dialog.hide();

  TImportForm& choice = family.ImportForm();
  choice.SetPhoneChoices(true);
  ok = SaveWindowPicture(choice, out + "import-export.png") && ok;
  choice.hide();

  TfContactList& editor = family.ContactListEditor();
  editor.Prepare("TEAM", false);
  ok = SaveWindowPicture(editor, out + "contact-list-editor.png") && ok;
  editor.hide();
  return ok;
}
