#pragma once
// What the Address Book tab, the address dialog and the import/export choice
// decide without a widget: the list's columns and rows, the dialog's checks,
// the choice codes, and the texts of the boxes that report an import or ask
// before an entry that contact lists name is deleted or renamed.
#include <functional>
#include <string>
#include <vector>

#include "storage/address_book.h"
#include "storage/records.h"

namespace addressbook {

// Captions of the three list columns: "m136" padded to 30, "m137" padded to
// 20, and an empty one.
std::vector<std::string> AddressListCaptions();
std::vector<std::string> AddressRowTexts(const TAddressBook& entry);
// "<rows> <m026>" for the status bar; with entries too long to list (a
// hand-edited file), followed by "msgEntriesNotListed" and their names.
std::string CountText(int rows, const std::vector<std::string>& notListed = {});

// The address dialog's boxes as typed.
struct AddressForm {
  bool isNew = true;
  std::string name, number, oldName;
};
// The message key of the first check that fails, empty when the entry may be
// stored: "m005" no name, "msgBadEntryName" a name the store cannot take as
// a key, "m006" no number, "msgBadRecipientNumber" a number AddressBookNumber
// refuses, "m066" a number beginning "00" (a question: the
// caller asks, and checks again with doubleZeroAccepted after a Yes), "m012"
// a name another entry has (a change of letter case only counts as another
// entry). keyExists answers whether an entry of that name (any case) exists.
std::string CheckAddressForm(const AddressForm& form, bool doubleZeroAccepted,
                             const std::function<bool(const std::string&)>& keyExists);
// The record the dialog stores: the name cut to its field, the number as
// AddressBookNumber stores it.
TAddressBook AddressRecord(const AddressForm& form);
// A number as it is stored: control characters (a tab or other byte below
// 32, and 127) taken out; every other byte stays, letters of the code page
// included.
std::string StoredNumber(const std::string& number);
// The entries of a text file as they are stored: numbers as above.
std::vector<TAddressBook> StoredEntries(std::vector<TAddressBook> entries);

// The choice dialog's codes (0: nothing chosen).
enum ImportExportChoice : int {
  kNoChoice = 0,
  kImportPhoneMemory = 1,
  kImportSimCard = 2,
  kExportPhoneMemory = 3,
  kExportSimCard = 4,
  kImportFile = 5,
  kExportFile = 6,
};
bool IsPhoneChoice(int choice);
// After these the list is filled again (the address book changed).
bool ChangesAddressBook(int choice);

// The file dialogs' filter.
inline const std::string kAddressFileFilter = "CSV (comma delimited)(*.csv)|*.csv|All files (*.*)|*.*";
// No address book of 999 entries comes near this size; a larger file is
// refused before it is read.
inline constexpr size_t kMostImportBytes = 1 << 20;

// Why a file refused by ReadAddressBookText leaves the book as it was: a
// heading, then one line per problem (its line number in place of "%d"),
// at most mostLines of them and a line telling how many more there are.
std::string ImportProblemsText(const std::vector<AddressFileProblem>& problems, size_t mostLines = 12);
// The question before an import replaces the book: "m071", and when the
// book holds entries the list cannot show, "msgImportDeletesNotListed" and
// their names, so nothing goes that the user was not shown.
std::string ImportQuestion(const std::vector<std::string>& notListed);
// "<count> <msgEntriesImported>" and "<count> <m072>".
std::string ImportedText(size_t count);
std::string ExportedText(size_t count);
// "<msgExportLeftOut> " and the names of the entries an export left out,
// joined by ", ".
std::string ExportLeftOutText(const std::vector<std::string>& names);

// The one confirmation before the selected entries are deleted: "m001" and
// the name for one row, "m188" for several; when contact lists name any of
// them, a second paragraph names those lists (they lose the member).
std::string DeleteQuestion(const std::vector<std::string>& names, const std::vector<std::string>& lists);
// The question before a rename that contact lists follow, naming them.
std::string RenameQuestion(const std::vector<std::string>& lists);
// The names, sorted, each once (letter case ignored), joined by ", ".
std::string ListNames(std::vector<std::string> lists);

}  // namespace addressbook
