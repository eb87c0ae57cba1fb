#pragma once
// The address-book family of windows: the import/export choice, the address
// dialog and the contact-list editor, made once, and the configuration
// window's Address Book and Contact List pages that use them.
#include <memory>

class AddressBookTab;
class ConfigForm;
class ContactListsTab;
class StatusWindow;
class TImportForm;
class TfAddressDetails;
class TfContactList;

class AddressBookWindows {
 public:
  // Sets the two pages of config (which owns them).
  explicit AddressBookWindows(ConfigForm& config);
  ~AddressBookWindows();
  AddressBookWindows(const AddressBookWindows&) = delete;
  AddressBookWindows& operator=(const AddressBookWindows&) = delete;

  // The status window of a text-file import (not owned).
  void SetStatusWindow(StatusWindow* window);

  TImportForm& ImportForm() { return *importForm_; }
  TfAddressDetails& AddressDialog() { return *addressDialog_; }
  TfContactList& ContactListEditor() { return *contactListEditor_; }
  AddressBookTab& AddressBook() { return *addressBook_; }
  ContactListsTab& ContactLists() { return *contactLists_; }

 private:
  std::unique_ptr<TImportForm> importForm_;
  std::unique_ptr<TfAddressDetails> addressDialog_;
  std::unique_ptr<TfContactList> contactListEditor_;
  AddressBookTab* addressBook_;
  ContactListsTab* contactLists_;
};
