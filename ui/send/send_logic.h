#pragma once
// The send dialog's decisions without a widget: the recipient list, the
// checks of the recipient and number, and the name as it is stored.
#include <string>
#include <vector>

namespace sendlogic {

// ">" and each contact-list name, then the address-book names, sorted
// without regard to case.
std::vector<std::string> RecipientItems(const std::vector<std::string>& listNames,
                                        const std::vector<std::string>& bookNames);

// What the Send button finds before anything is stored.
enum class Check {
  Ok,
  EmptyRecipient,  // m005
  UnknownList,     // m170
  EmptyNumber,     // m006
  AskDoubleZero,   // m066: a number beginning "00" asks first
};
// recipient and number as typed; listExists tells whether a ">" list exists.
Check CheckRecipient(const std::string& recipient, const std::string& number, bool listExists);

inline constexpr size_t kListNameSize = 99, kNameSize = 30;
bool IsListRecipient(const std::string& recipient);
std::string ListNameOf(const std::string& recipient);  // from the second character, at most 99
// A typed name cut once to what the address book holds; lookup, entry and
// recipient all use it.
std::string StoredName(const std::string& recipient);

}  // namespace sendlogic
