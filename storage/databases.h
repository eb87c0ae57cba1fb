#pragma once
// The six databases of the program and the record access functions the rest
// of the program goes through. Several processes share the files: every
// change runs under the file's lock on contents re-read under that lock and
// is saved in one atomic replace; a change by another process is noticed by
// the file's signature (also within the same second).
#include <cstdint>
#include <string>
#include <vector>

#include "storage/ini_dbase.h"
#include "storage/records.h"

class TfDB {
 public:
  TfDB();  // field lists, key fields and sort flags; files are set by OpenDatabases
  TApdIniDBase DBAddressBook;   // "Address.DB", key Name, file order
  TApdIniDBase ContactListDB;   // "ContactList.DB", key ListName, sorted
  TApdIniDBase DBPagerService;  // "Services.DB", key Service Name, sorted
  TApdIniDBase DBMessages;      // "Messages.DB", key ID, sorted
  TApdIniDBase DBConfiguration; // "System.DB", key ID, sorted
  TApdIniDBase DBSkins;         // "Skins.DB", key Name, sorted
};
// Made at start-up before any database access; freed at the end.
extern TfDB* fDB;

inline const std::string kAddressFile = "Address.DB";
inline const std::string kContactListFile = "ContactList.DB";
inline const std::string kServicesFile = "Services.DB";
inline const std::string kMessagesFile = "Messages.DB";
inline const std::string kSystemFile = "System.DB";
inline const std::string kSkinsFile = "Skins.DB";

// What a record operation did.
enum class DBResult {
  Done,         // read, added, updated, deleted or claimed
  KeyTaken,     // the key (or the new key of a rename) already has a record
  NotFound,     // the key has no record
  Full,         // refused at 999 records (logged)
  BadKey,       // the key cannot be stored (db_errors.h, ecBadKey)
  StateDiffers, // compare-and-set: the record's state was not the expected one
  Error,        // the file could not be read or written
};
const char* DBResultText(DBResult result);

// Last-write time of a file as a packed DOS date and time in local time
// (date in the high 16 bits), -1 when the file does not exist.
int32_t GetFileAge(const std::string& path);

// Gives the six databases their files in ApplicationDir, repairing each
// file's record count first unless this is a second instance.
void OpenDatabases();

// Closes the database when its file's signature differs from Tag and stores
// the new signature, so the next operation re-reads count and key list.
void DBCheckChanged(TApdIniDBase& db);
// Makes the next access reopen the database (clears Tag).
void DBFlush(TApdIniDBase& db);
bool DBTryOpen(TApdIniDBase& db);

// Change check, then the database's keys (a copy). Empty when the file
// cannot be read (a folder or a FIFO in its place; *error, when given, says
// why): a window lists nothing rather than failing to open.
std::vector<std::string> DBReadKeys(TApdIniDBase& db, std::string* error = nullptr);

// Change check, then the key test; errors propagate.
bool DBKeyExists(TApdIniDBase& db, const std::string& key);
// Whether a text can be a record's key (not empty, no outer blanks, no "[",
// "]", "=" or control characters, no reserved section name): the one check
// every name typed or imported passes.
bool DBKeyAcceptable(const std::string& key);
// Change check, then the read. Done, NotFound or Error (errors are caught;
// *error, when given, receives the reason of an Error, naming the file);
// the record keeps what it held unless Done.
DBResult DBGetRecord(TApdIniDBase& db, const std::string& key, TDBRecord& record,
                     std::string* error = nullptr);
// Updates the record of key (a different key in the record renames it).
// Done, NotFound (nothing written), KeyTaken (rename onto an existing key,
// both kept), BadKey or Error. One attempt: the lock makes retries needless.
// The windows that edit a name pass KeySpelling::kRecord, so a rename that
// changes only the letter case is stored too.
DBResult DBUpdateRecord(TApdIniDBase& db, const std::string& key, const TDBRecord& record,
                        KeySpelling spelling = KeySpelling::kKeep);
// True unless an error was raised (also when the key has no record).
bool DBTryUpdate(TApdIniDBase& db, const std::string& key, const TDBRecord& record);
// Done or NotFound; a file that cannot be written raises.
DBResult DBDeleteRecord(TApdIniDBase& db, const std::string& key);
// Adds the record under its key field. At 999 records the message store
// first purges old sent messages; otherwise the add is refused (Full,
// logged). Done, KeyTaken, Full or BadKey; a file that cannot be written
// raises.
DBResult DBAddRecord(TApdIniDBase& db, const TDBRecord& record);
// As DBAddRecord, but under the given key and with every error caught
// (Error).
DBResult DBAddUniqueRecord(TApdIniDBase& db, const std::string& key, const TDBRecord& record);
// Deletes up to 100 of the oldest records in state msSent (one replace);
// true when at least one went.
bool DBPurgeSentMessages(TApdIniDBase& db);
// Sets "_Entries" of a file to the number of its "Index" entries when they
// differ, keeping the previous file byte for byte as path + ".ERR". A file
// holding NUL bytes (a power loss) is kept so too, and loses the lines they
// overwrote (nul_damage.h); the log names each record lost or cut short.
// False only when the file exists and cannot be read or written.
bool DBRepairIndex(const std::string& path);

// Compare-and-set on a message's state (the Outbox pass's claim): under the
// lock, re-reads the record and sets Sent to newState only when it is still
// expected. Done (claimed; *claimed receives the record as stored), NotFound,
// StateDiffers or Error.
DBResult DBClaimMessage(const std::string& id, int32_t expected, int32_t newState,
                        TMessageType* claimed = nullptr);

// The typed forms take any record type of records.h.
template <class R>
concept DBRecordType = requires(R r, const R cr, TDBRecord d) {
  cr.ToRecord(d);
  r.FromRecord(d);
};

template <DBRecordType R>
DBResult DBGetRecord(TApdIniDBase& db, const std::string& key, R& record, std::string* error = nullptr) {
  TDBRecord raw;
  DBResult result = DBGetRecord(db, key, raw, error);
  if (result == DBResult::Done) record.FromRecord(raw);
  return result;
}
template <DBRecordType R>
DBResult DBUpdateRecord(TApdIniDBase& db, const std::string& key, const R& record,
                        KeySpelling spelling = KeySpelling::kKeep) {
  TDBRecord raw;
  record.ToRecord(raw);
  return DBUpdateRecord(db, key, raw, spelling);
}
template <DBRecordType R>
DBResult DBAddRecord(TApdIniDBase& db, const R& record) {
  TDBRecord raw;
  record.ToRecord(raw);
  return DBAddRecord(db, raw);
}
template <DBRecordType R>
DBResult DBAddUniqueRecord(TApdIniDBase& db, const std::string& key, const R& record) {
  TDBRecord raw;
  record.ToRecord(raw);
  return DBAddUniqueRecord(db, key, raw);
}
