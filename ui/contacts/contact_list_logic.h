#pragma once
// What the Contact List tab and the contact-list editor decide without a
// widget: the list's columns and rows, the names the editor offers, moving
// names between its two boxes, and the checks before a list is stored.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace contactlists {

// Captions of the three list columns: "m172" padded to 30, "m173" padded to
// 5, and an empty one.
std::vector<std::string> ContactListCaptions();
std::vector<std::string> ContactListRowTexts(const std::string& name, int members);

// Sorted as the editor's boxes keep their items: letter case ignored.
void SortNames(std::vector<std::string>& names);
// The address-book names that are not members (letter case ignored), sorted.
std::vector<std::string> OfferedNames(const std::vector<std::string>& addressNames,
                                      const std::vector<std::string>& members);
// Moves the names from one box to the other, which stays sorted.
void MoveNames(const std::vector<std::string>& names, std::vector<std::string>& from,
               std::vector<std::string>& to);
// A box takes a drag from its partner only: the members box from
// "lbAllContacts", the address box from "lbListMembers".
bool AcceptsDrag(const std::string& targetName, const std::string& sourceName);

// The name without leading and trailing blanks: the form in which it is
// checked and stored.
std::string TrimmedName(const std::string& name);

// The editor's state at "OK".
struct ListForm {
  bool isNew = true;
  std::string name, oldName;
  bool changed = false;
  size_t members = 0;  // names in the members box
};
struct SaveDecision {
  std::string refusal;  // message key; empty when the list may be saved
  std::string name;     // the trimmed name to store under
  bool store = false;   // false: nothing changed, nothing to write
};
// "m174" a blank name, "msgBadEntryName" a name the store cannot take as a
// key, "msgContactListTooLong" more members than a list holds, "m175" a new list with a name in use, "m174" an existing list renamed
// to another list's name (its own name in another letter case is still
// itself). keyExists answers whether a list of that name (any case) exists.
SaveDecision CheckListForm(const ListForm& form, const std::function<bool(const std::string&)>& keyExists);

}  // namespace contactlists
