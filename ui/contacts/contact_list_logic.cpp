/*
 * Widget-free helpers for the contact-list tab and editor: column captions and row texts,
 * locale-ordered sorting, the address-book names to offer, moving names between sorted vectors,
 * the pairing of the two boxes, and the ordered checks run before a list is stored. Membership
 * tests go through SameText, while ordering goes through CompareInLocale.
 */
#include "ui/contacts/contact_list_logic.h"

#include <algorithm>

#include "common/collation.h"
#include "common/language.h"
#include "common/text_helpers.h"
#include "platform/core/text_lines.h"
#include "storage/databases.h"
#include "storage/records.h"

namespace contactlists {

namespace {

// A case-insensitive membership test: "anna" counts as held by {"Anna"}.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
}

bool Before(const std::string& a, const std::string& b) { return CompareInLocale(a, b) < 0; }

}  // namespace

std::vector<std::string> ContactListCaptions() {
  return {PadTextRight(GetMsgText("m172"), ' ', TContactListInit::kNameSize), PadTextRight(GetMsgText("m173"), ' ', 5),
          ""};
}

std::vector<std::string> ContactListRowTexts(const std::string& name, int members) {
  return {name, std::to_string(members), ""};
}

// stable_sort keeps names that compare equal in the order they came in.
void SortNames(std::vector<std::string>& names) { std::stable_sort(names.begin(), names.end(), Before); }

std::vector<std::string> OfferedNames(const std::vector<std::string>& addressNames,
                                      const std::vector<std::string>& members) {
  std::vector<std::string> offered;
  for (const std::string& name : addressNames)
    if (!Holds(members, name)) offered.push_back(name);
  SortNames(offered);
  return offered;
}

void MoveNames(const std::vector<std::string>& names, std::vector<std::string>& from, std::vector<std::string>& to) {
  for (const std::string& name : names) {
    // The lookup is exact, not case-insensitive, and a name that is not found is skipped.
    // upper_bound inserts after equal names, so to stays ordered by Before: moving "Carl" into
    // {"Anna", "Dora"} gives {"Anna", "Carl", "Dora"}.
    auto it = std::find(from.begin(), from.end(), name);
    if (it == from.end()) continue;
    from.erase(it);
    to.insert(std::upper_bound(to.begin(), to.end(), name, Before), name);
  }
}

bool AcceptsDrag(const std::string& targetName, const std::string& sourceName) {
  return (targetName == "lbListMembers" && sourceName == "lbAllContacts") ||
         (targetName == "lbAllContacts" && sourceName == "lbListMembers");
}

std::string TrimmedName(const std::string& name) { return platform::TrimLowBytes(name); }

// The checks run in order and the first failure wins: a blank name, an unacceptable key, too many
// members, then a clash with another list's name. For a new list, store is set when the name is
// free. For an existing list, a rename to its own name in another case skips the lookup, and store
// follows changed. Example: an existing "FRIENDS" renamed to "Friends" stores when changed is set;
// with changed clear, there is no refusal and store stays false.
SaveDecision CheckListForm(const ListForm& form, const std::function<bool(const std::string&)>& keyExists) {
  SaveDecision decision;
  decision.name = TrimmedName(form.name);
  if (decision.name.empty()) {
    decision.refusal = "m174";
    return decision;
  }
  if (!DBKeyAcceptable(decision.name)) {
    decision.refusal = "msgBadEntryName";
    return decision;
  }
  // A record holds no more: a longer list would be stored cut.
  if (form.members > TContactListInit::kMaxMembers) {
    decision.refusal = "msgContactListTooLong";
    return decision;
  }
  if (form.isNew) {
    if (keyExists(decision.name)) decision.refusal = "m175";
    decision.store = decision.refusal.empty();
    return decision;
  }
  if (!SameText(decision.name, form.oldName) && keyExists(decision.name)) {
    decision.refusal = "m174";
    return decision;
  }
  decision.store = form.changed;
  return decision;
}

}  // namespace contactlists
