#include "storage/address_book.h"

#include <set>

#include "common/text_helpers.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/text_lines.h"
#include "storage/ini_engine.h"
#include "storage/message_store.h"
#include "storage/recipient_number.h"

AddressFileRead ReadAddressBookText(const std::string& bytes) {
  AddressFileRead read;
  std::set<std::string> seen;  // upper-cased names
  int line = 0;
  for (const std::string& text : platform::SplitLines(bytes)) {
    ++line;
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    const size_t semicolon = text.find(';');
    TAddressBook entry;
    entry.Name = LeftText(semicolon == std::string::npos ? text : text.substr(0, semicolon),
                          TAddressBook::kNameSize);
    const std::string number = semicolon == std::string::npos ? text : text.substr(semicolon + 1);
    if (!DBKeyAcceptable(entry.Name)) {
      read.problems.push_back({line, "msgImportBadName"});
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
  if (read.entries.size() > static_cast<size_t>(kMaxRecords)) read.problems.push_back({0, "msgImportTooMany"});
  return read;
}

std::string AddressBookText(const std::vector<TAddressBook>& entries) {
  std::string text;
  for (const TAddressBook& e : entries) text += e.Name + ";" + e.Number + "\r\n";
  return text;
}

std::vector<TAddressBook> ReadAddressBook() {
  std::vector<TAddressBook> entries;
  for (const std::string& name : GetAddressBookNames()) {
    TAddressBook entry;
    if (DBGetRecord(fDB->DBAddressBook, name, entry) == DBResult::Done) entries.push_back(std::move(entry));
  }
  return entries;
}

DBResult ReplaceAddressBook(const std::vector<TAddressBook>& entries) {
  if (entries.size() > static_cast<size_t>(kMaxRecords)) return DBResult::Full;
  TApdIniDBase& db = fDB->DBAddressBook;
  try {
    DBCheckChanged(db);
    db.Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
      std::vector<std::string> keys;
      iLoadIniIndex(data, keys);
      for (const std::string& key : keys)
        if (int code = iDelIniRecord(engine, data, key)) return code;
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
