#pragma once
// Steps shared by the record access functions and the message store; they
// work on a database file's contents re-read under its lock.
#include <optional>

#include "platform/core/profile_file.h"
#include "storage/databases.h"

namespace storage_detail {

bool IsMessageStore(const TApdIniDBase& db);
// Deletes up to 100 of the oldest msSent records in data; returns how many.
int PurgeSentIn(TIniDatabase& engine, platform::ProfileData& data);
// Makes room at 999 records (the message store purges, logged), then adds.
// Returns Done (save the data), KeyTaken, Full or BadKey; other engine
// errors go to code. *purged (when given) receives how many sent messages
// the purge deleted: once the data is saved the caller logs PurgedLine.
DBResult AddWithRoom(bool messageStore, TIniDatabase& engine, platform::ProfileData& data,
                     const TDBRecord& record, int& code, int* purged = nullptr);
// The log line that says how many old sent messages a purge deleted.
std::string PurgedLine(int purged);

// A message's state as read by MessageFieldNumber: kNoNumber when its entry
// cannot be read; nullopt when the key has no record.
std::optional<int32_t> MessageStateIn(const platform::ProfileData& data, const std::string& key);

}  // namespace storage_detail
