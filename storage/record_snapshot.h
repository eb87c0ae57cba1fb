#pragma once
// One reading of a database file for the windows that list every record.
// The records are those the record functions see, read by their rule: a
// record is a key of "Index" marked "#" (each key once, letter case
// ignored, the first spelling kept), its fields come from the section of
// that name (any case), the first of duplicate entries wins, and a section
// no index entry names is no record. So a list shows what a send or an
// edit of the same key then uses.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/profile_file.h"
#include "storage/databases.h"
#include "storage/ini_engine.h"

// A decimal number with blanks around it and nothing else; nullopt for any
// other text. An integer entry that is no such number cannot be read: the
// lists show it as such rather than as a state it does not hold.
std::optional<int32_t> StrictStoredNumber(const std::string& text);

class RecordSnapshot {
 public:
  // Reads the file of db as it is now (after the change check) with the
  // given layout; raises a database error (EIniRead) when the file cannot
  // be read.
  RecordSnapshot(TApdIniDBase& db, const TDBFieldList& layout);

  // The same reading under another layout (a list's members).
  RecordSnapshot WithLayout(const TDBFieldList& layout) const;

  // The keys of the records in the order of "Index".
  const std::vector<std::string>& Keys() const { return *keys_; }
  // Index lines marked as records whose key is longer than a key the
  // record functions take (a hand-edited file): none of them reaches these,
  // so no list shows them; a list names them instead. In "Index" order.
  const std::vector<std::string>& TooLongKeys() const { return *tooLong_; }
  // The record of key, every field of the layout filled as the record
  // functions fill it.
  TDBRecord Record(const std::string& key) const;
  // The integer fields of the layout whose stored entry holds no number, as
  // "name=value".
  std::vector<std::string> UnreadableNumbers(const std::string& key) const;
  // The entry as stored (trimmed, quotes taken off), or nullopt.
  std::optional<std::string> Stored(const std::string& key, const std::string& entry) const;
  // The entry as written after "=" (blanks and quotes kept), or nullopt.
  std::optional<std::string> Written(const std::string& key, const std::string& entry) const;

 private:
  RecordSnapshot(std::shared_ptr<const platform::ProfileData> data, const std::string& fileName,
                 const TDBFieldList& layout);
  void Prepare(const std::string& fileName, const TDBFieldList& layout);
  std::shared_ptr<const platform::ProfileData> data_;
  TIniDatabase engine_;
  std::shared_ptr<const std::vector<std::string>> keys_;
  std::shared_ptr<const std::vector<std::string>> tooLong_;
};

// The records of a database of a record type of records.h, as a list shows
// them: in index order, read by the record functions' rule.
template <DBRecordType R>
std::vector<R> ReadEveryRecord(TApdIniDBase& db, const TDBFieldList& layout) {
  const RecordSnapshot snapshot(db, layout);
  std::vector<R> records;
  records.reserve(snapshot.Keys().size());
  for (const std::string& key : snapshot.Keys()) {
    R record;
    record.FromRecord(snapshot.Record(key));
    records.push_back(std::move(record));
  }
  return records;
}
