#include "storage/address_book.h"

#include <set>

#include "common/text_helpers.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/text_lines.h"
#include "platform/qt_text.h"
#include "storage/ini_engine.h"
#include "storage/message_store.h"
#include "storage/record_snapshot.h"
#include "storage/recipient_number.h"

namespace {

// A name that a plain line would split or read back another way.
bool NeedsQuotes(const std::string& name) { return name.find(';') != std::string::npos || name.rfind('"', 0) == 0; }

std::string QuotedName(const std::string& name) { return '"' + ReplaceAll(name, "\"", "\"\"") + '"'; }

// A line beginning with a quoted name directly followed by ";": the name
// (doubled quotes read as one) and where its ";" lies.
bool ReadQuotedName(const std::string& line, std::string& name, size_t& semicolon) {
  if (line.empty() || line[0] != '"') return false;
  std::string text;
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] != '"') {
      text += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '"') {
      text += '"';
      ++i;
    } else if (i + 1 < line.size() && line[i + 1] == ';') {
      name = text;
      semicolon = i + 1;
      return true;
    } else {
      return false;
    }
  }
  return false;
}

}  // namespace

AddressFileRead ReadAddressBookText(const std::string& bytes) {
  AddressFileRead read;
  std::set<std::string> seen;  // upper-cased names
  // A byte-order mark says the text is UTF-8, not the code page; so does
  // valid UTF-8 with letters beyond ASCII (as most Linux tools save).
  std::string body = bytes;
  const bool utf8 = platform::TakeUtf8Text(body);
  int line = 0;
  for (std::string text : platform::SplitLines(body)) {
    ++line;
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    if (utf8) {
      std::optional<std::string> converted = platform::Utf8ToAnsiExactly(text);
      if (!converted) {
        read.problems.push_back({line, "msgImportNotInCodePage"});
        continue;
      }
      text = std::move(*converted);
    }
    std::string name;
    size_t semicolon = std::string::npos;
    if (!ReadQuotedName(text, name, semicolon)) {
      semicolon = text.find(';');
      name = semicolon == std::string::npos ? text : text.substr(0, semicolon);
    }
    TAddressBook entry;
    entry.Name = LeftText(name, TAddressBook::kNameSize);
    const std::string number = semicolon == std::string::npos ? text : text.substr(semicolon + 1);
    if (!DBKeyAcceptable(entry.Name)) {
      read.problems.push_back({line, "msgImportBadName"});
      continue;
    }
    // Stored, an empty number leaves the entry without a section of its own.
    if (platform::TrimLowBytes(number).empty()) {
      read.problems.push_back({line, "msgImportNoNumber"});
      continue;
    }
    // The check every number passes: none is cut to fit.
    if (std::string reason; !AddressBookNumber(number, entry.Number, reason)) {
      read.problems.push_back({line, "msgImportBadNumber"});
      continue;
    }
    if (!seen.insert(platform::AnsiUpperCase(entry.Name)).second) {
      read.problems.push_back({line, "msgImportNameRepeated"});
      continue;
    }
    read.entries.push_back(std::move(entry));
  }
  // A file with no entry would only empty the book.
  if (read.entries.empty() && read.problems.empty()) read.problems.push_back({0, "msgImportEmpty"});
  if (read.entries.size() > static_cast<size_t>(kMaxRecords)) read.problems.push_back({0, "msgImportTooMany"});
  return read;
}

std::string AddressBookText(const std::vector<TAddressBook>& entries) {
  std::string text;
  for (const TAddressBook& e : entries)
    text += (NeedsQuotes(e.Name) ? QuotedName(e.Name) : e.Name) + ";" + e.Number + "\r\n";
  return text;
}

std::vector<TAddressBook> ExportableEntries(const std::vector<TAddressBook>& entries,
                                            std::vector<std::string>& leftOut) {
  std::vector<TAddressBook> taken;
  for (const TAddressBook& e : entries) {
    // The import's own checks decide, line by line.
    if (ReadAddressBookText(AddressBookText({e})).problems.empty())
      taken.push_back(e);
    else
      leftOut.push_back(e.Name);
  }
  return taken;
}

namespace {

TAddressBook EntryOf(const RecordSnapshot& snapshot, const std::string& key) {
  TAddressBook entry;
  entry.FromRecord(snapshot.Record(key));
  // The record functions cut a text to its field; a number must not be.
  if (const std::optional<std::string> written = snapshot.Written(key, "Number")) {
    const std::string whole = TextOfStoredForm(*written);
    if (whole.size() > entry.Number.size()) entry.Number = whole;
  }
  return entry;
}

bool NameFits(const std::string& key) { return key.size() <= static_cast<size_t>(TAddressBook::kNameSize); }

}  // namespace

AddressBookContents ReadAddressBookContents() {
  // The file as it is now, another process's change included.
  const RecordSnapshot snapshot(fDB->DBAddressBook, TAddressBook::FieldList());
  AddressBookContents contents;
  for (const std::string& key : snapshot.Keys()) {
    // Read, such a key would be cut to a name that reaches nothing.
    if (!NameFits(key)) {
      contents.tooLong.push_back(key);
      continue;
    }
    contents.entries.push_back(EntryOf(snapshot, key));
  }
  for (const std::string& key : snapshot.TooLongKeys()) contents.tooLong.push_back(key);
  return contents;
}

std::vector<TAddressBook> ReadAddressBook() { return ReadAddressBookContents().entries; }

bool ReadAddressEntry(const std::string& name, TAddressBook& entry) {
  const RecordSnapshot snapshot(fDB->DBAddressBook, TAddressBook::FieldList());
  for (const std::string& key : snapshot.Keys()) {
    if (!NameFits(key) || !platform::AnsiSameText(key, name)) continue;
    entry = EntryOf(snapshot, key);
    return true;
  }
  return false;
}

DBResult ReplaceAddressBook(const std::vector<TAddressBook>& entries) {
  if (entries.size() > static_cast<size_t>(kMaxRecords)) return DBResult::Full;
  TApdIniDBase& db = fDB->DBAddressBook;
  try {
    DBCheckChanged(db);
    db.Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
      std::vector<std::string> keys;
      iLoadIniIndex(data, keys);
      for (const std::string& key : keys) {
        if (!iKeyExists(engine, data, key)) continue;  // no entry: not shown, not ours to delete
        if (int code = iDelIniRecord(engine, data, key)) return code;
      }
      for (const TAddressBook& entry : entries) {
        TDBRecord record;
        entry.ToRecord(record);
        if (int code = iAddIniRecord(engine, data, record)) return code;
      }
      save = true;
      return 0;
    });
  } catch (const std::exception&) {
    return DBResult::Error;
  }
  DBFlush(db);
  return DBResult::Done;
}

std::vector<std::string> ContactListsNaming(const std::string& name) {
  std::vector<std::string> lists;
  for (const std::string& list : GetContactListNames())
    for (const std::string& member : GetContactListMembers(list))
      if (SameText(member, name)) {
        lists.push_back(list);
        break;
      }
  return lists;
}

int RenameContactListMember(const std::string& oldName, const std::string& newName, bool* ok) {
  int changed = 0;
  if (ok) *ok = true;
  for (const std::string& list : ContactListsNaming(oldName)) {
    std::vector<std::string> members;
    for (const std::string& member : GetContactListMembers(list)) {
      if (!SameText(member, oldName))
        members.push_back(member);
      else if (!newName.empty())
        members.push_back(newName);
    }
    if (SaveContactList(list, list, members) == DBResult::Done)
      ++changed;
    else if (ok)
      *ok = false;
  }
  return changed;
}
