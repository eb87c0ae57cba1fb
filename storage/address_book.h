#pragma once
// The address book as a whole: its text file (one entry a line, name ";"
// number), replacing it in one write, and the contact lists that name an
// entry, so a deleted or renamed entry leaves no member that resolves to
// nothing.
#include <string>
#include <vector>

#include "storage/databases.h"
#include "storage/records.h"

// What an address-book text file gives: the entries, or why it cannot
// replace the address book (each problem a message key and its line).
struct AddressFileProblem {
  int line = 0;  // 1-based; 0 for the file as a whole
  std::string key;
};
struct AddressFileRead {
  std::vector<TAddressBook> entries;
  std::vector<AddressFileProblem> problems;
};
// Lines end with CR LF, LF or CR; blank lines are skipped; a text that
// begins with a UTF-8 byte-order mark, or is valid UTF-8 holding characters
// of several bytes, is UTF-8 and is read into the code page. The name is the text before the first ";" and the number the rest
// (a line without ";" gives the whole line as both); the name is cut to its
// field; a line that begins with a quote reads a name written by
// AddressBookText (quoted, doubled quotes inside) when its closing quote is
// followed by ";". Refused, each a message key and its line: a name the
// store cannot take as a key ("msgImportBadName"), an empty number
// ("msgImportNoNumber"), a number that AddressBookNumber refuses
// ("msgImportBadNumber"), a name an earlier line has, letter case ignored
// ("msgImportNameRepeated"), a UTF-8 line the code page cannot hold
// ("msgImportNotInCodePage"); and for the file, more entries than the store
// holds ("msgImportTooMany") or none at all ("msgImportEmpty").
AddressFileRead ReadAddressBookText(const std::string& bytes);
// One line per entry, CR LF. A name holding ";" or beginning with a quote
// is written in quotes, each quote in it doubled, so it reads back whole.
std::string AddressBookText(const std::vector<TAddressBook>& entries);

// The entries that ReadAddressBookText takes back from AddressBookText, in
// order; the names of the others (no number, or one the import refuses) go
// to leftOut, so an export and an import give the same book or say what
// they left out.
std::vector<TAddressBook> ExportableEntries(const std::vector<TAddressBook>& entries,
                                            std::vector<std::string>& leftOut);

// The address book as one reading of the file gives it, by the record
// functions' rule (record_snapshot.h): the entries a send and an edit reach,
// in the order of the index, each number whole (a hand-edited number longer
// than its field is never cut: cut, it would reach someone else); and the
// names of index lines marked as entries whose name is longer than a name
// holds, which nothing reaches and no list can show, so the tab names them.
// Raises a database error when the file cannot be read.
struct AddressBookContents {
  std::vector<TAddressBook> entries;
  std::vector<std::string> tooLong;
};
AddressBookContents ReadAddressBookContents();
std::vector<TAddressBook> ReadAddressBook();  // ReadAddressBookContents().entries
// The entry a send to name (letter case ignored) reaches, its number whole;
// false when there is none. Raises a database error when the file cannot
// be read.
bool ReadAddressEntry(const std::string& name, TAddressBook& entry);
// Replaces the whole address book with entries in one atomic write: Done,
// or Error and the old book is untouched. What goes are the entries of
// ReadAddressBookContents, the named ones among them; an index line not
// marked as an entry is none and stays.
DBResult ReplaceAddressBook(const std::vector<TAddressBook>& entries);

// The contact lists (sorted) that hold name as a member, letter case ignored.
std::vector<std::string> ContactListsNaming(const std::string& name);
// Carries a renamed entry into every list that names it (newName empty:
// the member is removed). The number of lists changed; false in *ok when a
// list could not be written.
int RenameContactListMember(const std::string& oldName, const std::string& newName, bool* ok = nullptr);
