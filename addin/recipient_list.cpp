/*
 * Builds the send form's recipient entries from the items of the default Contacts folder, keeping
 * only items that have a mobile number.
 */
#include "addin/recipient_list.h"

#include <exception>

namespace dorvane {

std::vector<RecipientEntry> ReadRecipients(mailclient::Application& application) {
  std::vector<RecipientEntry> entries;
  std::shared_ptr<mailclient::Items> items;
  try {
    // If the folder or its items cannot be reached, the result is an empty list rather than an
    // error.
    items = application.GetNamespace("MAPI")->GetDefaultFolder(mailclient::kFolderContacts)->GetItems();
  } catch (const std::exception&) {
    return entries;
  }
  int count = 0;
  try {
    count = items->Count();
  } catch (const std::exception&) {
    return entries;
  }
  // Items are numbered from 1 to Count inclusive. An item that throws is skipped, and the loop
  // goes on.
  for (int i = 1; i <= count; ++i) {
    try {
      auto item = items->At(i);
      RecipientEntry entry;
      entry.number = item->Get("MobileTelephoneNumber");
      if (entry.number.empty()) continue;
      entry.name = item->Get("FileAs");
      entries.push_back(entry);
    } catch (const std::exception&) {
      // Not a contact, or unreadable: skipped.
    }
  }
  return entries;
}

}  // namespace dorvane
