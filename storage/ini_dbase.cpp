/*
 * Wraps the engine functions in a database object that owns the layout, key field, file name and a
 * prepared engine state, engine_. Reads call AssureOpen and then read the file afresh through
 * ReadContents. Changes go through Transact, which runs an engine change on a copy of the engine
 * state inside the profile file's locked Edit, and keeps the copy only after a saved change. The
 * layout setters close and reopen the database, so the engine always matches fields_ and
 * indexedField_. keys_ caches the record list until a change or reopen marks it stale.
 */
#include "storage/ini_dbase.h"

#include <algorithm>

#include "platform/core/ansi_codec.h"

namespace {

// Keys of more than 31 bytes keep their first 31, the longest key RecordKey stores, so a longer
// name still finds its record.
std::string CutKey(const std::string& key) {
  return key.size() > static_cast<size_t>(kMaxKeyLength) ? key.substr(0, kMaxKeyLength) : key;
}

// The file's contents; a file that exists and cannot be read (a link, a
// FIFO, a directory) raises EIniRead naming it, rather than reading as empty.
std::shared_ptr<const platform::ProfileData> ReadContents(const std::string& fileName) {
  std::shared_ptr<const platform::ProfileData> data = platform::ProfileFile(fileName).ReadOrNull();
  if (!data) RaiseDBError(ecIniRead, platform::LastFileError());
  return data;
}

// A key field needs a string field of capacity 31 or less.
bool HasKeyCandidate(const TDBFieldList& fields) {
  return std::any_of(fields.begin(), fields.end(),
                     [](const TDBFieldInfo& f) { return f.isString && f.size <= kMaxKeyLength; });
}

}  // namespace

// The default layout, a single string field "Default" of capacity 20, matches the default
// indexedField_, so a new object can open without a layout.
TApdCustomIniDBase::TApdCustomIniDBase() { fields_.push_back(TDBFieldInfo("Default", 20)); }

TApdCustomIniDBase::~TApdCustomIniDBase() { SetOpen(false); }

// For example, "data.ini  " becomes "data.ini".
void TApdCustomIniDBase::SetFileName(const std::string& path) {
  std::string trimmed = path;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  if (trimmed.empty()) return;
  fileName_ = trimmed;
  if (open_) Reopen();
}

void TApdCustomIniDBase::SetFieldList(const TDBFieldList& fields) {
  if (!HasKeyCandidate(fields)) RaiseDBError(ecBadFieldList);
  const bool wasOpen = open_;
  // Closed before the swap, so no engine prepared for the old layout runs with the new one.
  SetOpen(false);
  fields_ = fields;
  // The first string field becomes the key field.
  for (const TDBFieldInfo& f : fields_) {
    if (f.isString) {
      // The first string field is taken even when its capacity is above 31; SetIndexedField then
      // raises EBadFieldForIndex and the database stays closed with the new list.
      SetIndexedField(f.name);
      break;
    }
  }
  if (wasOpen) SetOpen(true);
}

void TApdCustomIniDBase::ClearFieldList() {
  SetOpen(false);
  fields_.clear();
}

void TApdCustomIniDBase::SetIndexedField(const std::string& name) {
  auto it = std::find_if(fields_.begin(), fields_.end(), [&](const TDBFieldInfo& f) {
    return f.isString && platform::AnsiSameText(f.name, name);
  });
  if (it == fields_.end() || it->size > kMaxKeyLength) RaiseDBError(ecBadFieldForIndex);
  // The name is stored in the caller's spelling, cut to 21 characters.
  indexedField_ = name.substr(0, kMaxFieldNameLength);
  if (open_) Reopen();
}

void TApdCustomIniDBase::SetSortedIndex(bool sorted) {
  if (sorted == sortedIndex_) return;
  sortedIndex_ = sorted;
  // The new order takes effect with the next GetRecordList.
  keysStale_ = true;
}

void TApdCustomIniDBase::SetOpen(bool open) {
  if (open) {
    Reopen();
    return;
  }
  engine_.reset();
  open_ = false;
}

void TApdCustomIniDBase::AssureOpen() {
  if (!open_) Reopen();
}

void TApdCustomIniDBase::Reopen() {
  // Reset first, so a Prepare that throws leaves the object closed with no engine rather than with
  // the old one.
  engine_.reset();
  open_ = false;
  Prepare();
}

void TApdCustomIniDBase::Prepare() {
  auto engine = std::make_unique<TIniDatabase>();
  iInitIniDatabase(*engine, fileName_);
  engine->madeWhenPrepared = madeWhenOpened_;
  // RaiseDBError does nothing for 0, so a bad declaration is raised before the file is touched.
  RaiseDBError(iDeclareFields(*engine, fields_, indexedField_));
  const int prepared = iPrepareIniDatabase(*engine);
  // Only the file errors carry the file layer's detail text.
  RaiseDBError(prepared, prepared == ecIniWrite || prepared == ecIniRead ? platform::LastFileError() : "");
  engine_ = std::move(engine);
  keysStale_ = true;
  open_ = true;
}

bool TApdCustomIniDBase::KeyExists(const std::string& key) {
  AssureOpen();
  return iKeyExists(*engine_, *ReadContents(fileName_), CutKey(key));
}

void TApdCustomIniDBase::GetRecord(const std::string& key, TDBRecord& record) {
  AssureOpen();
  RaiseDBError(iGetIniRecord(*engine_, *ReadContents(fileName_), CutKey(key), record));
}

void TApdCustomIniDBase::AddRecord(const TDBRecord& record) {
  Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
    save = true;
    return iAddIniRecord(engine, data, record);
  });
}

void TApdCustomIniDBase::UpdRecord(const std::string& key, const TDBRecord& record, KeySpelling spelling) {
  Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
    save = true;
    return iUpdIniRecord(engine, data, CutKey(key), record, spelling);
  });
}

void TApdCustomIniDBase::DelRecord(const std::string& key) {
  Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
    save = true;
    return iDelIniRecord(engine, data, CutKey(key));
  });
}

const std::vector<std::string>& TApdCustomIniDBase::GetRecordList() {
  AssureOpen();
  if (keysStale_) {
    iLoadIniIndex(*ReadContents(fileName_), keys_);
    if (sortedIndex_) {
      std::stable_sort(keys_.begin(), keys_.end(), [](const std::string& a, const std::string& b) {
        return platform::AnsiCompareText(a, b) < 0;
      });
    }
    keysStale_ = false;
  }
  return keys_;
}

int TApdCustomIniDBase::GetNumRecs() {
  AssureOpen();
  // The engine's count is set when the database is prepared and updated only by changes saved
  // through Transact; the file is not read again here.
  return iNumIniRecs(*engine_);
}

void TApdCustomIniDBase::Transact(
    const std::function<int(TIniDatabase&, platform::ProfileData&, bool&)>& change) {
  AssureOpen();
  int code = 0;
  // The engine's count changes only with a saved change.
  TIniDatabase working = *engine_;
  bool written = platform::ProfileFile(fileName_).Edit([&](platform::ProfileData& data) {
    bool save = false;
    code = change(working, data, save);
    // The contents are saved only when the change succeeded and asked for a save.
    return code == 0 && save;
  });
  // Marked stale even on failure, because the change may have read a file that others had changed.
  keysStale_ = true;
  // The change's own code is raised first, so a refused change reports its own error rather than a
  // write failure.
  RaiseDBError(code);
  if (!written) RaiseDBError(ecIniWrite, platform::LastFileError());
  *engine_ = std::move(working);
}

TFieldListScope::TFieldListScope(TApdCustomIniDBase& db, const TDBFieldList& fields)
    : db_(db), saved_(db.FieldList()), savedIndex_(db.IndexedField()) {
  try {
    // If this throws, the catch below puts the saved layout back before rethrowing.
    db_.SetFieldList(fields);
  } catch (...) {
    // The new list may already be in place when the reopen failed: no later
    // operation may run with this one's layout.
    Restore();
    throw;
  }
}

TFieldListScope::~TFieldListScope() { Restore(); }

void TFieldListScope::Restore() noexcept {
  // Set while closed, so no failing reopen can stop half-way between the
  // list and its key field; the next use opens the database again.
  db_.SetOpen(false);
  try {
    // SetIndexedField then puts back the saved key field, which replaces the first string field
    // that SetFieldList picked.
    db_.SetFieldList(saved_);
    db_.SetIndexedField(savedIndex_);
  } catch (...) {
    // The saved layout was valid when it was taken.
  }
}
