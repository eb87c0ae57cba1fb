/*
 * Turns the send dialog's raw choices into checked values: contact lists, marked by a leading ">",
 * and address-book names are merged into one locale-sorted list, and a typed recipient is then
 * told apart as list or plain name, cut to its stored size and rated before sending.
 */
#include "ui/send/send_logic.h"

#include <algorithm>

#include "common/collation.h"

namespace sendlogic {

std::vector<std::string> RecipientItems(const std::vector<std::string>& listNames,
                                        const std::vector<std::string>& bookNames) {
  std::vector<std::string> items;
  // The ">" prefix added here is the mark that IsListRecipient and ListNameOf later rely on.
  for (const std::string& list : listNames) items.push_back(">" + list);
  items.insert(items.end(), bookNames.begin(), bookNames.end());
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return CompareInLocale(a, b) < 0; });
  return items;
}

bool IsListRecipient(const std::string& recipient) { return !recipient.empty() && recipient[0] == '>'; }

std::string ListNameOf(const std::string& recipient) { return recipient.substr(1, kListNameSize); }

std::string StoredName(const std::string& recipient) { return recipient.substr(0, kNameSize); }

Check CheckRecipient(const std::string& recipient, const std::string& number, bool listExists) {
  if (recipient.empty()) return Check::EmptyRecipient;
  // A list recipient needs no number, so the number checks below apply only to plain names.
  if (IsListRecipient(recipient)) return listExists ? Check::Ok : Check::UnknownList;
  if (number.empty()) return Check::EmptyNumber;
  if (number.rfind("00", 0) == 0) return Check::AskDoubleZero;
  return Check::Ok;
}

}  // namespace sendlogic
