/*
 * Stores new messages, reads message states and lines from the store's current contents, refiles a
 * message only from an expected state, reads and saves contact lists, and parses record sections
 * from raw file lines. Writes run inside Transact on the shared database and are followed by
 * DBFlush only when something was saved. State queries read a fresh copy of the file each time. A
 * message ID is a time prefix followed by a three-digit counter, so sorting IDs sorts messages by
 * time.
 */
#include "storage/message_store.h"

#include <algorithm>
#include <charconv>

#include "common/globals.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"
#include "platform/core/text_lines.h"
#include "storage/databases_internal.h"
#include "storage/record_snapshot.h"

using namespace storage_detail;

namespace {

// Together with Counter, this allows 999 IDs per time prefix, 000 to 998.
constexpr int kMaxCounter = 998;

// Pads with zeros to three digits: 7 gives "007" and 42 gives "042". n must have at most three
// digits, which kMaxCounter keeps.
std::string Counter(int n) {
  std::string digits = std::to_string(n);
  return std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

namespace {

// Lines past kMaxLines are dropped and each line is cut to kLineSize. The folder decides the
// state. Inbox gives msReceived and Sent gives msSent, and both keep the receipt. Any other
// folder, "Drafts" for example, gives msQueued in the Outbox with no receipt.
TMessageType MakeMessage(const NewMessage& m, const std::string& folder) {
  const int n = std::min(static_cast<int>(m.lines.size()), TMessageType::kMaxLines);
  TMessageType message;
  message.Recipient = LeftText(m.recipient, TMessageType::kRecipientSize);
  message.Type = m.type;
  message.NbrMsgLines = n;
  for (int i = 0; i < n; ++i)
    message.Message[static_cast<size_t>(i)] = LeftText(m.lines[static_cast<size_t>(i)], TMessageType::kLineSize);
  if (folder == folders::kInbox) {
    message.Sent = msReceived;
    message.Folder = folders::kInbox;
    message.Receipt = m.receipt;
  } else if (folder == folders::kSent) {
    message.Sent = msSent;
    message.Folder = folders::kSent;
    message.Receipt = m.receipt;
  } else {
    message.Sent = msQueued;
    message.Folder = folders::kOutbox;
  }
  message.Receipt = LeftText(message.Receipt, TMessageType::kReceiptSize);
  return message;
}

}  // namespace

// Returns the IDs stored, in the order given. outcome gets the last add's result, and purged gets
// how many records the adds removed to make room. Both are set only when something was saved.
std::vector<std::string> AddMessagesToDB(const std::string& timePrefix,
                                         const std::vector<NewMessage>& messages,
                                         const std::string& folder, DBResult* outcome, std::string* error,
                                         int* purged) {
  std::vector<TMessageType> records;
  // The most lines any message has, so that one layout, FieldList(widest), fits every record.
  int widest = 0;
  for (const NewMessage& m : messages) {
    records.push_back(MakeMessage(m, folder));
    widest = std::max(widest, records.back().NbrMsgLines);
  }
  TApdIniDBase& db = fDB->DBMessages;
  DBResult result = DBResult::Done;
  std::vector<std::string> ids;
  int deleted = 0;
  if (purged) *purged = 0;
  // With no messages the result is Done with no IDs, and the store is never locked.
  if (records.empty()) {
    if (outcome) *outcome = result;
    return ids;
  }
  try {
    // The widest layout serves every record: lines a record does not have
    // are empty, and empty values are never written.
    // The change check first: a database it closes is not reopened twice.
    DBCheckChanged(db);
    TFieldListScope layout(db, TMessageType::FieldList(widest));
    // Free counters are found and taken under the same lock, so another
    // process queueing in the same second gets others; the records of one
    // call take rising counters, so they are sent in the order given.
    db.Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
      iEnsureLayout(data);
      // Reset at the start of the body, so ids and deleted hold only what this run of it produced.
      ids.clear();
      deleted = 0;
      // The counter is shared by the whole batch. If 000 and 001 are taken, the first message gets
      // 002 and the next search starts at 003.
      int counter = 0;
      for (TMessageType& message : records) {
        std::string candidate;
        for (; counter <= kMaxCounter; ++counter) {
          candidate = LeftText(timePrefix + Counter(counter), TMessageType::kIDSize);
          if (!iKeyExists(engine, data, candidate)) break;
        }
        // Every counter of this prefix is in use. The loop stops, and messages already added in
        // this body stay added.
        if (counter > kMaxCounter) {
          result = DBResult::KeyTaken;  // every counter of this second is in use
          break;
        }
        // Moves past the counter just taken, so the next message does not test it again.
        ++counter;
        message.ID = candidate;
        TDBRecord record;
        message.ToRecord(record);
        int code = 0, room = 0;
        // The room AddWithRoom reports is summed into deleted. A nonzero code ends the body with
        // that code. A result other than Done stops the batch but keeps the earlier messages.
        result = AddWithRoom(true, engine, data, record, code, &room);
        deleted += room;
        if (code != 0) return code;
        if (result != DBResult::Done) break;
        ids.push_back(candidate);
      }
      save = !ids.empty();
      return 0;
    });
    if (!ids.empty()) DBFlush(db);
    // Nothing was saved, so any room made is not reported as purged.
    if (ids.empty()) deleted = 0;  // nothing was saved
    if (deleted > 0) SessionLog(0, PurgedLine(deleted));
    if (purged) *purged = deleted;
  } catch (const EAPDException& e) {
    SessionLog(0, std::string("Cannot store message: ") + e.what());
    if (error) *error = e.what();
    // On an exception no IDs are returned, and the text goes to error when the caller asked for
    // it.
    result = DBResult::Error;
    ids.clear();
  }
  if (outcome) *outcome = result;
  return ids;
}

std::string AddMessageToDB(const std::string& timePrefix, const std::string& recipient,
                           const std::vector<std::string>& lines, int32_t type,
                           const std::string& folder, DBResult* outcome, const std::string& receipt,
                           int* purged) {
  // A batch of one, without error text. Returns "" when nothing was stored.
  std::vector<std::string> ids =
      AddMessagesToDB(timePrefix, {NewMessage{recipient, lines, type, receipt}}, folder, outcome, nullptr, purged);
  return ids.empty() ? std::string() : ids.front();
}

// Accepts only decimal digits with blanks around them: " 12 " gives 12. "-1", "1a" and "" give
// nullopt. A value past int32, such as "3000000000", fails from_chars and also gives nullopt.
std::optional<int32_t> MessageFieldNumber(const std::optional<std::string>& written) {
  if (!written) return std::nullopt;
  const std::string digits = platform::TrimBlanks(*written);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  int32_t value = 0;
  const char* last = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;  // beyond the field's range
  return value;
}

// nullopt only when Index does not mark the key "#". A record whose Sent is missing or unreadable
// still counts as present, with state kNoNumber.
std::optional<int32_t> storage_detail::MessageStateIn(const platform::ProfileData& data, const std::string& key) {
  const auto index = data.Get(kIndexSection, key);
  if (!index || *index != "#") return std::nullopt;
  return MessageFieldNumber(data.GetWritten(key, "Sent")).value_or(kNoNumber);
}

namespace {

// Reads the file anew on each call; the shared_ptr keeps the contents alive while the caller uses
// them.
std::shared_ptr<const platform::ProfileData> StoreContents() {
  return platform::ProfileFile(fDB->DBMessages.FileName()).Read();
}

// Calls visit(key, state, type) for every message in file order until it returns false.
template <class Visit>
void ForEachMessageState(const platform::ProfileData& data, Visit visit) {
  for (const std::string& key : data.EntryNames(kIndexSection)) {
    std::optional<int32_t> state = MessageStateIn(data, key);
    if (!state) continue;  // an index entry that is not "#"
    if (!visit(key, *state, data)) return;
  }
}

}  // namespace

std::vector<MessageState> DBMessagesInStates(const std::vector<int32_t>& states) {
  std::vector<MessageState> found;
  auto data = StoreContents();
  ForEachMessageState(*data, [&](const std::string& key, int32_t state, const platform::ProfileData& d) {
    if (std::find(states.begin(), states.end(), state) != states.end())
      found.push_back(MessageState{key, state, iReadIniInt(d, key, "Type").value_or(0)});
    return true;
  });
  // The key list's order: IDs begin with their time, so the oldest first.
  std::stable_sort(found.begin(), found.end(), [](const MessageState& a, const MessageState& b) {
    return platform::AnsiCompareText(a.id, b.id) < 0;
  });
  return found;
}

std::optional<int32_t> DBMessageState(const std::string& id) {
  // Cut as stored keys are cut, so a longer ID still finds its record.
  return MessageStateIn(*StoreContents(), LeftText(id, kMaxKeyLength));
}

bool DBMessageHasLineCount(const std::string& id) {
  auto data = StoreContents();
  // A default for NbrMsgLines in Defaults also counts, even when the record has no entry of its
  // own.
  return data->Get(LeftText(id, kMaxKeyLength), "NbrMsgLines") || data->Get(kDefaultsSection, "NbrMsgLines");
}

bool DBAnyMessageInState(int32_t state) {
  bool any = false;
  ForEachMessageState(*StoreContents(), [&](const std::string&, int32_t s, const platform::ProfileData&) {
    // any is reassigned on each visit, so returning !any stops at the first match while any is
    // still true.
    any = s == state;
    return !any;
  });
  return any;
}

// Changes Sent, Receipt and Folder only while the stored state equals expected, checked under the
// lock. A pass that moved the record meanwhile is therefore not undone. Returns NotFound,
// StateDiffers, Done or Error.
DBResult DBFileMessage(const std::string& id, int32_t expected, int32_t newState,
                       const std::string& folder, const std::string& receipt) {
  TApdIniDBase& db = fDB->DBMessages;
  const std::string key = LeftText(id, kMaxKeyLength);
  // Only the three fields: the record's lines stay as stored.
  const TDBFieldList fields = {TDBFieldInfo("ID", kMaxKeyLength),
                               TDBFieldInfo("Sent"),
                               TDBFieldInfo("Receipt", TMessageType::kReceiptSize),
                               TDBFieldInfo("Folder", TMessageType::kFolderSize)};
  DBResult result = DBResult::Error;
  try {
    DBCheckChanged(db);
    db.Transact([&](TIniDatabase&, platform::ProfileData& data, bool& save) {
      std::optional<int32_t> state = MessageStateIn(data, key);
      if (!state) {
        result = DBResult::NotFound;
        return 0;
      }
      if (*state != expected) {
        result = DBResult::StateDiffers;
        return 0;
      }
      // A handle of its own is built from the contents already read, so the shared database keeps
      // its declared layout.
      TIniDatabase narrow;
      iInitIniDatabase(narrow, db.FileName());
      if (int code = iDeclareFields(narrow, fields, "ID")) return code;
      iReadDefaults(narrow, data);
      narrow.prepared = true;
      TDBRecord record;
      record.SetString("ID", key);
      record.SetInt("Sent", newState);
      record.SetString("Receipt", receipt);
      record.SetString("Folder", folder);
      // The default KeySpelling::kKeep keeps the record under its stored key spelling.
      if (int code = iUpdIniRecord(narrow, data, key, record)) return code;
      save = true;
      result = DBResult::Done;
      return 0;
    });
    // NotFound and StateDiffers change nothing, so only Done is flushed.
    if (result == DBResult::Done) DBFlush(db);
  } catch (const EAPDException&) {
    result = DBResult::Error;
  }
  return result;
}

std::vector<std::string> GetMessageLines(const std::string& id, int count) {
  // count is clamped to 0 to kMaxLines: -2 gives 0.
  count = std::clamp(count, 0, TMessageType::kMaxLines);
  TMessageType message;
  try {
    TFieldListScope layout(fDB->DBMessages, TMessageType::FieldList(count));
    DBGetRecord(fDB->DBMessages, id, message);
  } catch (const EAPDException&) {
    // A store that cannot be opened reads as a missing record.
  }
  // When the store cannot be opened, message stays as default-constructed.
  return std::vector<std::string>(message.Message.begin(), message.Message.begin() + count);
}

namespace {

// How many members a list's record holds: its NbrMembers within the limit.
int MemberFields(const TDBRecord& head) { return std::clamp(head.Int("NbrMembers"), 0, TContactListInit::kMaxMembers); }

// The members a send to the list uses: the non-empty ones among the first n.
std::vector<std::string> MembersOf(const TDBRecord& list, int n) {
  std::vector<std::string> members;
  // Empty member entries are skipped, so the result can be shorter than n: n = 3 with one empty
  // member gives two.
  for (int i = 0; i < n; ++i) {
    std::string member = list.String(IndexedFieldName("Member", i));
    if (!member.empty()) members.push_back(std::move(member));
  }
  return members;
}

}  // namespace

// Each list is read twice from one snapshot: first its head, for NbrMembers, then with a layout of
// that many member fields for the members themselves. The size counts only non-empty members.
// Exceptions are not caught here.
std::vector<ContactListSize> ReadContactListSizes() {
  std::vector<ContactListSize> sizes;
  const RecordSnapshot heads(fDB->ContactListDB, TContactListInit::FieldList());
  for (const std::string& key : heads.Keys()) {
    const TDBRecord head = heads.Record(key);
    const int n = MemberFields(head);
    const std::vector<std::string> members =
        MembersOf(heads.WithLayout(TContactListInit::FieldList(n)).Record(key), n);
    sizes.push_back(ContactListSize{head.String("ListName"), static_cast<int>(members.size())});
  }
  return sizes;
}

std::vector<std::string> GetContactListMembers(const std::string& listName) {
  std::vector<std::string> members;
  if (listName.empty()) return members;
  try {
    // Objects of their own: the shared database keeps its layout.
    TApdIniDBase heads;
    heads.SetFieldList(TContactListInit::FieldList());
    heads.SetFileName(fDB->ContactListDB.FileName());
    // The head is read first to learn NbrMembers, which sizes the second object's layout.
    if (!heads.KeyExists(listName)) return members;
    TDBRecord head;
    heads.GetRecord(listName, head);
    const int n = MemberFields(head);

    TApdIniDBase lists;
    lists.SetFieldList(TContactListInit::FieldList(n));
    lists.SetFileName(fDB->ContactListDB.FileName());
    TDBRecord list;
    lists.GetRecord(listName, list);
    members = MembersOf(list, n);
  } catch (const EAPDException&) {
    // A list that vanished in between reads as empty.
  }
  return members;
}

DBResult SaveContactList(const std::string& newName, const std::string& oldName,
                         const std::vector<std::string>& members) {
  // A list is stored whole or not at all.
  if (members.size() > static_cast<size_t>(TContactListInit::kMaxMembers)) return DBResult::Full;
  const int n = static_cast<int>(members.size());
  TContactListInit list;
  list.ListName = LeftText(newName, TContactListInit::kNameSize);
  list.NbrMembers = n;
  for (int i = 0; i < n; ++i)
    list.Member[static_cast<size_t>(i)] = LeftText(members[static_cast<size_t>(i)], TContactListInit::kMemberSize);
  TApdIniDBase& db = fDB->ContactListDB;
  try {
    TFieldListScope layout(db, TContactListInit::FieldList(n));
    // The list takes the name as given, also when only its letter case changed.
    if (!oldName.empty() && DBKeyExists(db, oldName)) return DBUpdateRecord(db, oldName, list, KeySpelling::kRecord);
    return DBAddRecord(db, list);
  } catch (const EAPDException& e) {
    // A key that fails the key check is reported as BadKey; any other failure is reported as
    // Error.
    return e.ErrorCode() == ecBadKey ? DBResult::BadKey : DBResult::Error;
  }
}

std::vector<std::string> GetContactListNames() { return fDB->ContactListDB.GetRecordList(); }
std::vector<std::string> GetAddressBookNames() { return fDB->DBAddressBook.GetRecordList(); }

// Returns [] when the file cannot be read. Otherwise every line is skipped through the first one
// holding "_Entries=", then lines are dropped up to the first one holding '['. For "[Index]",
// "A=#", "[Defaults]", "_Entries=1", "[A]", "Number=5" the result is "[A]", "Number=5".
std::vector<std::string> DBRecordLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return lines;
  bool afterCount = false, inRecords = false;
  // Lines end as the record functions' reader ends them (CR LF, LF or a lone
  // CR), so the lists show every record those functions reach.
  for (std::string& line : platform::SplitLines(bytes)) {
    if (!afterCount) {
      afterCount = line.find("_Entries=") != std::string::npos;
      continue;
    }
    if (!inRecords) inRecords = line.find('[') != std::string::npos;
    if (inRecords) lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

// The key field, named by the section header, and the entries read under it.
struct ParseLayout {
  TDBFieldInfo key;
  TDBFieldList fields;
};

// An unknown kind returns false, and ParseDBRecord then gives nullopt. For messages the first
// entry of FieldList(1) is removed and ID is given as the key instead, so only the first message
// line is read.
bool LayoutOf(const std::string& kind, ParseLayout& layout) {
  if (kind == "AddressDB") {
    layout = {TDBFieldInfo("Name", TAddressBook::kNameSize), {TDBFieldInfo("Number", TAddressBook::kNumberSize)}};
  } else if (kind == "PagerDB") {
    layout = {TDBFieldInfo("Service Name", TPagerService::kNameSize),
              {TDBFieldInfo("Access ID", TPagerService::kAccessSize),
               TDBFieldInfo("Access Password", TPagerService::kAccessSize),
               TDBFieldInfo("Parameter1", TPagerService::kParameterSize),
               TDBFieldInfo("Parameter2", TPagerService::kParameterSize),
               TDBFieldInfo("Parameter3", TPagerService::kParameterSize), TDBFieldInfo("Protocol"),
               TDBFieldInfo("Comment", TPagerService::kCommentSize)}};
  } else if (kind == "MessagesDB") {
    TDBFieldList fields = TMessageType::FieldList(1);
    fields.erase(fields.begin());
    layout = {TDBFieldInfo("ID", TMessageType::kIDSize), fields};
  } else if (kind == "ContactListDB") {
    layout = {TDBFieldInfo("ListName", TContactListInit::kNameSize), {TDBFieldInfo("NbrMembers")}};
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Reads the section whose header is lines[position] and leaves position at the next line starting
// with '[' or at the end. Names are trimmed of blanks and tabs and must match a field exactly.
// Lines without '=' and names no field has are ignored.
std::optional<TParsedRecord> ParseDBRecord(const std::vector<std::string>& lines, size_t& position,
                                           const std::string& kind, std::vector<std::string>* unreadable) {
  ParseLayout layout{TDBFieldInfo("", 0), {}};
  if (position >= lines.size() || !LayoutOf(kind, layout)) return std::nullopt;
  TDBRecord raw;
  raw.SetString(layout.key.name, LeftText(TextBetween(lines[position], "[", "]"), layout.key.size));
  std::vector<std::string> noNumber, seen;
  ++position;
  // Only a line starting with '[' ends the section; empty lines do not.
  for (; position < lines.size() && (lines[position].empty() || lines[position][0] != '['); ++position) {
    const std::string& line = lines[position];
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = line.substr(0, eq);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
    const std::string value = line.substr(eq + 1);
    for (const TDBFieldInfo& f : layout.fields) {
      if (f.name != name) continue;
      if (f.isString) {
        // Untrimmed, as in the file; a text the writer enclosed in double
        // quotes (so that it reads back whole) shows without them.
        const bool enclosed = value.size() >= 2 && value.front() == '"' && value.back() == '"';
        // Only the quotes around the value are stripped: "\" a \"" gives " a ".
        raw.SetString(f.name, LeftText(enclosed ? value.substr(1, value.size() - 2) : value, f.size));
      } else if (f.name == "NbrMembers") {
        // NbrMembers is read leniently and is never counted as unreadable.
        raw.SetInt(f.name, TextToInt(value));
      } else {
        // A message's numbers are read as the Outbox pass reads them.
        const std::optional<int32_t> number =
            kind == "MessagesDB" ? MessageFieldNumber(value) : StrictStoredNumber(value);
        seen.push_back(f.name);
        if (!number) noNumber.push_back(f.name + "=" + value);
        raw.SetInt(f.name, number.value_or(kNoNumber));
      }
      break;
    }
  }
  // A message without its state or type cannot be read either: the Outbox
  // pass does not take it for a queued one.
  if (kind == "MessagesDB")
    for (const char* name : {"Type", "Sent"})
      if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
        // A message without a Type or Sent entry is noted as "Type=" or "Sent=", with the field
        // set to kNoNumber.
        noNumber.push_back(std::string(name) + "=");
        raw.SetInt(name, kNoNumber);
      }
  // The whole section is read first, so the position is at the next record
  // whatever this one holds.
  if (!noNumber.empty()) {
    // Without a list to collect into, the first unreadable value throws. With one, the damage is
    // appended and the record is still returned.
    if (!unreadable) throw EConvertError("'" + TextAfter(noNumber.front(), "=") + "' is not a valid integer value");
    unreadable->insert(unreadable->end(), noNumber.begin(), noNumber.end());
  }
  auto typed = [&raw](auto record) -> TParsedRecord {
    record.FromRecord(raw);
    return record;
  };
  if (kind == "AddressDB") return typed(TAddressBook{});
  if (kind == "PagerDB") return typed(TPagerService{});
  if (kind == "MessagesDB") return typed(TMessageType{});
  // Only ContactListDB reaches this line, since LayoutOf rejected every other unknown kind.
  return typed(TContactListInit{});
}
