#include "storage/databases.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "common/globals.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/file_lock.h"
#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"
#include "platform/core/text_lines.h"
#include "storage/databases_internal.h"
#include "storage/message_store.h"
#include "storage/nul_damage.h"

TfDB* fDB = nullptr;

TfDB::TfDB() {
  DBAddressBook.SetFieldList(TAddressBook::FieldList());
  ContactListDB.SetFieldList(TContactListInit::FieldList());
  ContactListDB.SetSortedIndex(true);
  DBPagerService.SetFieldList(TPagerService::FieldList());
  DBPagerService.SetSortedIndex(true);
  DBMessages.SetFieldList(TMessageType::FieldList());
  DBMessages.SetSortedIndex(true);
  DBConfiguration.SetFieldList(TSystemConfig::FieldList());
  DBConfiguration.SetSortedIndex(true);
  DBSkins.SetFieldList(TSkinRecord::FieldList());
  DBSkins.SetSortedIndex(true);
}

const char* DBResultText(DBResult result) {
  switch (result) {
    case DBResult::Done: return "done";
    case DBResult::KeyTaken: return "key already has a record";
    case DBResult::NotFound: return "record not found";
    case DBResult::Full: return "database full";
    case DBResult::BadKey: return "invalid record key";
    case DBResult::StateDiffers: return "record state changed";
    case DBResult::Error: return "database error";
  }
  return "";
}

namespace {

const char* const kPurgeLine = "MAX NUMBER OF RECORDS (999) REACHED, DELETE 100 OLD MESSAGES FROM SENT FOLDER";
const char* const kFullLine = "FATAL UNABLE TO DELETE ANY MESSAGES";
constexpr int kPurgeBatch = 100;

std::string CutKey(const std::string& key) { return LeftText(key, kMaxKeyLength); }

DBResult ResultOf(int code) {
  switch (code) {
    case 0: return DBResult::Done;
    case ecRecordExists: return DBResult::KeyTaken;
    case ecRecordNotFound: return DBResult::NotFound;
    case ecDatabaseFull: return DBResult::Full;
    case ecBadKey: return DBResult::BadKey;
    default: return DBResult::Error;
  }
}

}  // namespace

namespace storage_detail {

bool IsMessageStore(const TApdIniDBase& db) { return fDB && &db == &fDB->DBMessages; }

int PurgeSentIn(TIniDatabase& engine, platform::ProfileData& data) {
  std::vector<std::string> keys;
  iLoadIniIndex(data, keys);
  // IDs begin with their time: the sorted list runs from the oldest.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const std::string& a, const std::string& b) { return platform::AnsiCompareText(a, b) < 0; });
  std::vector<std::string> oldestSent;
  for (const std::string& key : keys) {
    if (static_cast<int>(oldestSent.size()) >= kPurgeBatch) break;
    auto sent = data.Get(key, "Sent");
    int state = sent ? TextToInt(*sent) : engine.defaults.Int("Sent");
    if (state == msSent) oldestSent.push_back(key);
  }
  // One sweep and one recount for the whole batch.
  return std::max(0, iDelIniRecords(engine, data, oldestSent));
}

std::string PurgedLine(int purged) {
  return std::to_string(purged) + " old messages of the Sent folder were deleted to make room in the message store";
}

DBResult AddWithRoom(bool messageStore, TIniDatabase& engine, platform::ProfileData& data,
                     const TDBRecord& record, int& code, int* purged) {
  code = 0;
  if (purged) *purged = 0;
  int rc = iAddIniRecord(engine, data, record);
  if (rc == ecDatabaseFull) {
    bool room = false;
    if (messageStore) {
      SessionLog(0, kPurgeLine);
      const int deleted = PurgeSentIn(engine, data);
      if (purged) *purged = deleted;
      room = deleted > 0;
    }
    if (!room) {
      // A message-store text: another database that is full says so itself.
      if (messageStore) SessionLog(0, kFullLine);
      return DBResult::Full;
    }
    rc = iAddIniRecord(engine, data, record);
  }
  DBResult result = ResultOf(rc);
  if (result == DBResult::Error) code = rc;
  return result;
}

}  // namespace storage_detail

using namespace storage_detail;

int32_t GetFileAge(const std::string& path) { return platform::FileAge(path); }

void DBCheckChanged(TApdIniDBase& db) {
  platform::FileSignature now = platform::GetFileSignature(db.FileName());
  if (now == db.Tag) return;
  db.SetOpen(false);
  db.Tag = now;
}

void DBFlush(TApdIniDBase& db) { db.Tag = platform::FileSignature{}; }

bool DBTryOpen(TApdIniDBase& db) {
  try {
    db.SetOpen(true);
    return true;
  } catch (const EAPDException&) {
    return false;
  }
}

std::vector<std::string> DBReadKeys(TApdIniDBase& db, std::string* error) {
  try {
    DBCheckChanged(db);
    return db.GetRecordList();
  } catch (const EAPDException& e) {
    if (error) *error = e.what();
    return {};
  }
}

bool DBKeyAcceptable(const std::string& key) { return iCheckKey(key) == 0; }

bool DBKeyExists(TApdIniDBase& db, const std::string& key) {
  DBCheckChanged(db);
  return db.KeyExists(CutKey(key));
}

DBResult DBGetRecord(TApdIniDBase& db, const std::string& key, TDBRecord& record, std::string* error) {
  try {
    DBCheckChanged(db);
    TDBRecord read;
    db.GetRecord(CutKey(key), read);
    record = std::move(read);
    return DBResult::Done;
  } catch (const ERecordNotFound&) {
    return DBResult::NotFound;
  } catch (const EAPDException& e) {
    if (error) *error = e.what();
    return DBResult::Error;
  }
}

DBResult DBUpdateRecord(TApdIniDBase& db, const std::string& key, const TDBRecord& record, KeySpelling spelling) {
  try {
    DBCheckChanged(db);
    db.UpdRecord(CutKey(key), record, spelling);
    DBFlush(db);
    return DBResult::Done;
  } catch (const EAPDException& e) {
    return ResultOf(e.ErrorCode());
  }
}

bool DBTryUpdate(TApdIniDBase& db, const std::string& key, const TDBRecord& record) {
  DBResult result = DBUpdateRecord(db, key, record);
  return result == DBResult::Done || result == DBResult::NotFound;
}

DBResult DBDeleteRecord(TApdIniDBase& db, const std::string& key) {
  DBCheckChanged(db);
  try {
    db.DelRecord(CutKey(key));
  } catch (const ERecordNotFound&) {
    return DBResult::NotFound;
  }
  DBFlush(db);
  return DBResult::Done;
}

DBResult DBAddRecord(TApdIniDBase& db, const TDBRecord& record) {
  DBCheckChanged(db);
  const bool messageStore = IsMessageStore(db);
  DBResult result = DBResult::Error;
  int purged = 0;
  db.Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
    int code = 0;
    result = AddWithRoom(messageStore, engine, data, record, code, &purged);
    save = result == DBResult::Done;
    return code;
  });
  if (result == DBResult::Done) DBFlush(db);
  if (result == DBResult::Done && purged > 0) SessionLog(0, PurgedLine(purged));
  return result;
}

DBResult DBAddUniqueRecord(TApdIniDBase& db, const std::string& key, const TDBRecord& record) {
  TDBRecord keyed = record;
  keyed.SetString(db.IndexedField(), CutKey(key));
  try {
    return DBAddRecord(db, keyed);
  } catch (const EAPDException&) {
    return DBResult::Error;
  }
}

bool DBPurgeSentMessages(TApdIniDBase& db) {
  SessionLog(0, kPurgeLine);
  int deleted = 0;
  db.Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
    deleted = PurgeSentIn(engine, data);
    save = deleted > 0;
    return 0;
  });
  if (deleted > 0) SessionLog(0, PurgedLine(deleted));
  DBFlush(db);
  return deleted > 0;
}

namespace {

// Records that no key reaches: sections named neither in "Index" (as
// "key=#") nor "Index" or "Defaults" themselves. Logged by key, so a damaged
// file tells what it hides. The parse goes through the profile cache, so
// opening the database afterwards reuses it instead of parsing the file again.
void LogUnreachableRecords(const std::string& path) {
  const std::shared_ptr<const platform::ProfileData> data = platform::ProfileFile(path).ReadOrNull();
  if (!data) return;
  for (const std::string& section : data->SectionNames()) {
    if (SameText(section, kIndexSection) || SameText(section, kDefaultsSection)) continue;
    const auto indexed = data->Get(kIndexSection, section);
    if (!indexed || *indexed != "#")
      SessionLog(0, "The record \"" + section + "\" of " + path + " is not in its index and cannot be reached");
  }
}

// Says what NUL bytes took from a file: each record lost or cut short, by
// key, and the index lines, whose records LogUnreachableRecords names.
void LogNulDamage(const std::string& path, const NulDamage& damage) {
  SessionLog(0, path + " held " + std::to_string(damage.nulBytes) +
                    " NUL bytes (as a power loss leaves them) in place of its lines; the damaged file is kept as " +
                    path + ".ERR");
  for (const std::string& key : damage.lost)
    SessionLog(0, "The record \"" + key + "\" of " + path + " was overwritten by NUL bytes and is lost");
  for (const std::string& key : damage.cut)
    SessionLog(0, "The record \"" + key + "\" of " + path +
                      " was partly overwritten by NUL bytes: its lines from there on are lost");
  if (damage.indexLines > 0)
    SessionLog(0, std::to_string(damage.indexLines) + " lines of the index of " + path +
                      " were overwritten by NUL bytes");
}

}  // namespace

bool DBRepairIndex(const std::string& path) {
  platform::FileLock lock(path);
  if (lock.Held()) platform::RemoveStaleTemporaries(path);
  if (!platform::PathExists(path)) return true;
  std::string bytes;
  if (!lock.Held() || !platform::ReadWholeFile(path, bytes)) {
    SessionLog(0, "Cannot read " + platform::LastFileError());
    return false;
  }
  // NUL bytes first: the damaged file is kept aside byte for byte, what
  // they took is logged, and the rest is read on without them.
  bool keptAside = false;
  if (const NulDamage damage = MendNulBytes(bytes); damage.nulBytes > 0) {
    if (!platform::ReplaceFileAtomically(path + ".ERR", bytes) ||
        !platform::ReplaceFileAtomically(path, damage.mended)) {
      SessionLog(0, "Cannot mend the NUL bytes of " + path + ": " + platform::LastFileError());
      return false;
    }
    LogNulDamage(path, damage);
    bytes = damage.mended;
    keptAside = true;
  }
  LogUnreachableRecords(path);
  // The count the record functions keep: the index's names marked as
  // records, each once (letter case ignored), so two keys that differ only
  // in case are not counted twice here and once again at the next write.
  const std::shared_ptr<const platform::ProfileData> data = platform::ProfileFile(path).ReadOrNull();
  const int count = data ? iCountIndexEntries(*data) : 0;
  // Lines are looked at by section, so a key that merely contains
  // "_Entries" is never taken for the count line. CR LF, a lone CR and a
  // lone LF each end a line.
  std::string section;
  const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  const std::string_view text = std::string_view(bytes).substr(start);
  std::optional<platform::LineSpan> countLine;
  platform::ForEachLine(text, platform::LineEnds::kAny, [&](const platform::LineSpan& span) {
    // A view: the index lines of a full store are counted without copying them.
    const std::string_view line = text.substr(span.begin, span.end - span.begin);
    const size_t firstNonBlank = line.find_first_not_of(" \t");
    if (firstNonBlank != std::string_view::npos && line[firstNonBlank] == '[') {
      section = platform::TrimBlanks(TextBetween(platform::TrimBlanks(line), "[", "]"));
    } else if (SameText(section, kDefaultsSection) && line.find('=') != std::string_view::npos &&
               SameText(platform::TrimBlanks(TextBefore(std::string(line), "=")), kEntriesName)) {
      countLine = span;
      return false;
    }
    return true;
  });
  if (!countLine) return true;  // no count line: nothing to correct
  const std::string line(text.substr(countLine->begin, countLine->end - countLine->begin));
  const std::string stored = platform::TrimBlanks(TextAfter(line, "="));
  if (TextToInt(stored) == count) return true;
  const std::string repaired = bytes.substr(0, start + countLine->begin) + kEntriesName + "=" +
                               std::to_string(count) + bytes.substr(start + countLine->end);
  // The previous file is kept byte for byte beside the repaired one (the
  // damaged one, when NUL bytes were taken out just now).
  if ((!keptAside && !platform::ReplaceFileAtomically(path + ".ERR", bytes)) ||
      !platform::ReplaceFileAtomically(path, repaired)) {
    SessionLog(0, "Cannot repair the record count: " + platform::LastFileError());
    return false;
  }
  SessionLog(0, "Record count of " + path + " repaired: " + stored + " => " + std::to_string(count));
  return true;
}

void OpenDatabases() {
  // A damaged file kept aside by the profile layer is worth a log line.
  platform::SetProfileNoticeHandler([](const std::string& text) { SessionLog(0, text); });
  struct Entry {
    TApdIniDBase* db;
    const std::string* file;
  };
  const Entry entries[] = {{&fDB->DBAddressBook, &kAddressFile}, {&fDB->ContactListDB, &kContactListFile},
                           {&fDB->DBPagerService, &kServicesFile}, {&fDB->DBMessages, &kMessagesFile},
                           {&fDB->DBConfiguration, &kSystemFile},  {&fDB->DBSkins, &kSkinsFile}};
  for (const Entry& e : entries) {
    const std::string path = ApplicationDir + *e.file;
    if (!SecondInstance) DBRepairIndex(path);
    // The databases hold passwords and personal data; a shipped copy may
    // have come in readable by all, and every replace keeps the mode it finds.
    platform::MakeFilePrivate(path);
    // A missing shipped table stays missing until the user adds a record:
    // the next start (or a sound install) still copies the shipped one in.
    e.db->SetMadeWhenOpened(e.db != &fDB->DBPagerService && e.db != &fDB->DBSkins);
    e.db->SetFileName(path);
  }
}

DBResult DBClaimMessage(const std::string& id, int32_t expected, int32_t newState, TMessageType* claimed) {
  TApdIniDBase& db = fDB->DBMessages;
  const std::string key = CutKey(id);
  DBResult result = DBResult::Error;
  try {
    DBCheckChanged(db);
    db.Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
      TDBRecord current;
      int rc = iGetIniRecord(engine, data, key, current);
      if (rc != 0) {
        result = ResultOf(rc);
        return result == DBResult::Error ? rc : 0;
      }
      if (MessageStateIn(data, key) != expected) {
        result = DBResult::StateDiffers;
        return 0;
      }
      // Only the state changes; the record's other entries stay as stored.
      data.Set(key, "Sent", std::to_string(newState));
      save = true;
      result = DBResult::Done;
      if (claimed) {
        TIniDatabase whole;
        iInitIniDatabase(whole, engine.fileName);
        int lines = std::clamp(current.Int("NbrMsgLines"), 0, TMessageType::kMaxLines);
        if (iDeclareFields(whole, TMessageType::FieldList(lines), "ID") == 0) {
          iReadDefaults(whole, data);
          whole.prepared = true;
          TDBRecord full;
          if (iGetIniRecord(whole, data, key, full) == 0) {
            *claimed = TMessageType{};
            claimed->FromRecord(full);
            // A type that cannot be read is not taken for another one.
            claimed->Type = MessageFieldNumber(data.GetWritten(key, "Type")).value_or(kNoNumber);
          }
        }
      }
      return 0;
    });
    if (result == DBResult::Done) DBFlush(db);
  } catch (const EAPDException&) {
    result = DBResult::Error;
  }
  return result;
}
