#pragma once
// The engine of the record database: a handle with the declared fields and
// the record operations on a file's contents. Each function returns 0 or a
// negative error code (db_errors.h). The record operations work on the
// parsed contents that the caller re-read under the file's lock and saves in
// one atomic replace afterwards, so one operation is one replace.
//
// File layout: section "Index" with one "key=#" per record in the order they
// were added; section "Defaults" with "_Entries=<count>" and optional field
// defaults; then one section per record, named by its key, with one entry per
// non-key field (integers in decimal; an empty string has no entry).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/profile_file.h"
#include "storage/field_list.h"

inline const std::string kIndexSection = "Index";
inline const std::string kDefaultsSection = "Defaults";
inline const std::string kEntriesName = "_Entries";

struct TIniField {
  std::string name;
  int size = 0;  // bytes: capacity + 1 for a string, 4 for an integer
  bool isString = true;
  bool isKey = false;
  int Capacity() const { return isString ? size - 1 : 0; }
};

struct TIniDatabase {
  std::string fileName;
  std::vector<TIniField> fields;
  int numRecords = 0;   // as last seen in the file
  int recordSize = 0;   // total of the field sizes
  TDBRecord defaults;   // each non-key field's default from "Defaults"
  bool prepared = false;
  bool madeWhenPrepared = true;  // a missing file is made by iPrepareIniDatabase
  const TIniField* KeyField() const;
};

// A text field's value as written into the file, and back: what the writer
// stored reads back byte for byte ("#", blanks at an end, a quoted text),
// and a file of the original layout still reads as it did (an unquoted "#"
// is an empty text).
std::string StoredTextForm(const std::string& text);
std::string TextOfStoredForm(const std::string& written);

int iInitIniDatabase(TIniDatabase& db, const std::string& fileName);
int iDoneIniDatabase(TIniDatabase& db);
int iAddIniDBStringField(TIniDatabase& db, const std::string& name, int capacity, bool isKey);
int iAddIniDBIntField(TIniDatabase& db, const std::string& name);
// Reads the count and the defaults; creates the file (empty "Index",
// "_Entries=0") when it does not exist, unless madeWhenPrepared is false (it
// then reads as empty until a record is added).
int iPrepareIniDatabase(TIniDatabase& db);
// Declares a field list (the key field named by indexedField, any case) and
// prepares the handle from contents already read, without touching the file.
int iDeclareFields(TIniDatabase& db, const TDBFieldList& fields, const std::string& indexedField);
void iReadDefaults(TIniDatabase& db, const platform::ProfileData& data);

// The check every key passes before it reaches a file (0 or ecBadKey).
int iCheckKey(const std::string& key);
// Makes the contents of a new file ("Index" empty, "_Entries=0") when the
// data holds no "Index" section yet; returns whether it changed anything.
bool iEnsureLayout(platform::ProfileData& data);
// Records named in "Index": names marked "#", each once, whatever
// "_Entries" says.
int iCountIndexEntries(const platform::ProfileData& data);

bool iKeyExists(const TIniDatabase& db, const platform::ProfileData& data, const std::string& key);
int iAddIniRecord(TIniDatabase& db, platform::ProfileData& data, const TDBRecord& record);
// How an update treats a new key that differs from the old one only in
// letter case: kKeep rewrites the record under its stored key (the profile
// semantics); kRecord renames it to the record's spelling (a window where
// the user edits the name), moving it to the end as any rename.
enum class KeySpelling { kKeep, kRecord };
int iUpdIniRecord(TIniDatabase& db, platform::ProfileData& data, const std::string& key,
                  const TDBRecord& record, KeySpelling spelling = KeySpelling::kKeep);
int iDelIniRecord(TIniDatabase& db, platform::ProfileData& data, const std::string& key);
// Deletes the records of the keys that have one, in one sweep, and writes the
// count once; returns how many went (or a negative error code).
int iDelIniRecords(TIniDatabase& db, platform::ProfileData& data, const std::vector<std::string>& keys);
int iGetIniRecord(const TIniDatabase& db, const platform::ProfileData& data,
                  const std::string& key, TDBRecord& record);
// One integer field of a record straight from the contents, without a
// declared layout: the stored value, else the field's default in "Defaults",
// else 0; nullopt when the key has no record.
std::optional<int32_t> iReadIniInt(const platform::ProfileData& data, const std::string& key,
                                   const std::string& field);
int iLoadIniIndex(const platform::ProfileData& data, std::vector<std::string>& keys);
int iNumIniRecs(const TIniDatabase& db);
