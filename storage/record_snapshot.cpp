/*
 * Reads a database file once and answers record queries from that parsed data without opening the
 * file again. The public constructor reads the file, prepares an engine for the layout and
 * collects the record keys. WithLayout shares the same data and key lists under another layout, so
 * every snapshot derived from it shows the file as first read.
 */
#include "storage/record_snapshot.h"

#include <charconv>

#include "platform/core/file_util.h"
#include "platform/core/text_lines.h"
#include "storage/db_errors.h"

// A leading "+" is stepped over by hand because from_chars takes none: " 42 " gives 42 and "+7"
// gives 7, while "", "+", "4x" and anything beyond int32_t (from_chars reports it out of range)
// give nullopt.
std::optional<int32_t> StrictStoredNumber(const std::string& text) {
  const std::string digits = platform::TrimBlanks(text);
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  if (first < last && *first == '+') ++first;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
  return value;
}

RecordSnapshot::RecordSnapshot(TApdIniDBase& db, const TDBFieldList& layout) {
  DBCheckChanged(db);
  data_ = platform::ProfileFile(db.FileName()).ReadOrNull();
  if (!data_) RaiseDBError(ecIniRead, platform::LastFileError());
  Prepare(db.FileName(), layout);
  auto keys = std::make_shared<std::vector<std::string>>();
  auto tooLong = std::make_shared<std::vector<std::string>>();
  const size_t keyRoom = static_cast<size_t>(kMaxKeyLength);
  // Keys longer than kMaxKeyLength go to tooLong instead of keys, so a list can name them; both
  // vectors are finished before they are moved into the shared members.
  for (const std::string& name : data_->EntryNames(kIndexSection)) {
    // A line not marked "#" is no record of the record functions.
    if (!iKeyExists(engine_, *data_, name)) continue;
    (name.size() > keyRoom ? tooLong : keys)->push_back(name);
  }
  keys_ = std::move(keys);
  tooLong_ = std::move(tooLong);
}

// Leaves keys_ and tooLong_ as null pointers, which Keys() and TooLongKeys() dereference;
// WithLayout, its only caller, fills them at once.
RecordSnapshot::RecordSnapshot(std::shared_ptr<const platform::ProfileData> data, const std::string& fileName,
                               const TDBFieldList& layout)
    : data_(std::move(data)) {
  Prepare(fileName, layout);
}

void RecordSnapshot::Prepare(const std::string& fileName, const TDBFieldList& layout) {
  iInitIniDatabase(engine_, fileName);
  // The first text field is the key, as for the database object.
  std::string keyField;
  for (const TDBFieldInfo& f : layout)
    if (f.isString && keyField.empty()) keyField = f.name;
  RaiseDBError(iDeclareFields(engine_, layout, keyField));
  iReadDefaults(engine_, *data_);
  engine_.prepared = true;
}

RecordSnapshot RecordSnapshot::WithLayout(const TDBFieldList& layout) const {
  RecordSnapshot other(data_, engine_.fileName, layout);
  other.keys_ = keys_;
  other.tooLong_ = tooLong_;
  return other;
}

TDBRecord RecordSnapshot::Record(const std::string& key) const {
  TDBRecord record;
  iGetIniRecord(engine_, *data_, key, record);
  return record;
}

std::vector<std::string> RecordSnapshot::UnreadableNumbers(const std::string& key) const {
  std::vector<std::string> unreadable;
  for (const TIniField& f : engine_.fields) {
    if (f.isString) continue;
    const std::optional<std::string> value = data_->Get(key, f.name);
    // An absent entry is not listed, only a present one that StrictStoredNumber rejects:
    // "Sent=abc" is listed as "Sent=abc".
    if (value && !StrictStoredNumber(*value)) unreadable.push_back(f.name + "=" + *value);
  }
  return unreadable;
}

std::optional<std::string> RecordSnapshot::Stored(const std::string& key, const std::string& entry) const {
  return data_->Get(key, entry);
}

std::optional<std::string> RecordSnapshot::Written(const std::string& key, const std::string& entry) const {
  return data_->GetWritten(key, entry);
}
