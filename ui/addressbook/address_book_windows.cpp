/*
 * Builds the address-book windows once. The import choice, address dialog and contact-list editor
 * are owned here. The Address Book and Contact List pages take references to them and are handed
 * to the configuration window, which owns them from then on.
 */
#include "ui/addressbook/address_book_windows.h"

#include "ui/addressbook/address_book_tab.h"
#include "ui/addressbook/address_details_form.h"
#include "ui/addressbook/import_form.h"
#include "ui/config/config_form.h"
#include "ui/contacts/contact_list_form.h"
#include "ui/contacts/contact_lists_tab.h"

AddressBookWindows::AddressBookWindows(ConfigForm& config)
    : importForm_(std::make_unique<TImportForm>()),
      addressDialog_(std::make_unique<TfAddressDetails>()),
      contactListEditor_(std::make_unique<TfContactList>()),
      addressBook_(new AddressBookTab(config.Signs(), *addressDialog_, *importForm_)),
      contactLists_(new ContactListsTab(config.Signs(), *contactListEditor_)) {
  config.SetTabPage(ConfigForm::kAddressBook, addressBook_);
  config.SetTabPage(ConfigForm::kContactList, contactLists_);
}

AddressBookWindows::~AddressBookWindows() = default;

void AddressBookWindows::SetStatusWindow(StatusWindow* window) { addressBook_->SetStatusWindow(window); }
