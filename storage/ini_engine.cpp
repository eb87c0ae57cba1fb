#include "storage/ini_engine.h"

#include <charconv>

#include "platform/core/ansi_codec.h"
#include "platform/core/file_util.h"
#include "platform/core/text_lines.h"
#include "storage/db_errors.h"
#include "storage/records.h"

using platform::ProfileData;

namespace {

std::string Cut(const std::string& text, int capacity) {
  return static_cast<int>(text.size()) > capacity ? text.substr(0, static_cast<size_t>(capacity)) : text;
}

// Private-profile integer read: the leading decimal number, 0 for none.
int32_t ProfileInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  (void)ptr;
  return ec == std::errc() ? value : 0;
}

// Stored values never carry a line break: control characters become blanks,
// but for the mark of a message line that goes on in the next one.
std::string StorableValue(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c);
    if ((b < 32 || b == 127) && c != TMessageType::kLineGoesOn) c = ' ';
  }
  return out;
}

// "_Entries" always follows the index it sits beside, so a count left wrong
// by an older writer heals with the next change.
int WriteCount(ProfileData& data) {
  const int count = iCountIndexEntries(data);
  data.Set(kDefaultsSection, kEntriesName, std::to_string(count));
  return count;
}

// The record's non-key fields into its section; an empty string removes its entry.
void WriteFields(const TIniDatabase& db, ProfileData& data, const std::string& section,
                 const TDBRecord& record) {
  for (const TIniField& f : db.fields) {
    if (f.isKey) continue;
    if (!f.isString) {
      data.Set(section, f.name, std::to_string(record.Int(f.name)));
      continue;
    }
    std::string value = Cut(StorableValue(record.String(f.name)), f.Capacity());
    if (value.empty()) {
      data.DeleteEntry(section, f.name);
    } else {
      data.Set(section, f.name, StoredTextForm(value));
    }
  }
}

int CheckReady(const TIniDatabase& db) {
  if (db.fields.empty()) return ecNoFieldsDefined;
  if (!db.prepared) return ecNotPrepared;
  return 0;
}

std::string RecordKey(const TIniDatabase& db, const TDBRecord& record) {
  const TIniField* key = db.KeyField();
  return Cut(record.String(key->name), std::min(key->Capacity(), kMaxKeyLength));
}

void RemoveRecord(ProfileData& data, const std::string& key) {
  // Every index line of the key, in whatever letter case: one left behind
  // would bring the record back, without its fields.
  while (data.DeleteEntry(kIndexSection, key)) {
  }
  data.DeleteSection(key);
}

void AppendRecord(TIniDatabase& db, ProfileData& data, const std::string& key, const TDBRecord& record) {
  // A section left without its index entry (a damaged file) must not lend
  // its entries to the new record.
  data.DeleteSection(key);
  data.Set(kIndexSection, key, "#");
  WriteFields(db, data, key, record);
}

// The key as the file writes it in "Index".
std::string StoredSpelling(const ProfileData& data, const std::string& key) {
  for (const std::string& name : data.EntryNames(kIndexSection))
    if (platform::AnsiSameText(name, key)) return name;
  return key;
}

}  // namespace

std::string StoredTextForm(const std::string& text) {
  return text == "#" ? "\"#\"" : platform::ProfileValueToWrite(text);
}

std::string TextOfStoredForm(const std::string& written) {
  const std::string text = platform::ProfileValueRead(written);
  // Only an unquoted "#" is the empty mark; "\"#\"" is the text "#".
  return text == "#" && platform::TrimBlanks(written) == "#" ? std::string() : text;
}

const TIniField* TIniDatabase::KeyField() const {
  for (const TIniField& f : fields)
    if (f.isKey) return &f;
  return nullptr;
}

int iInitIniDatabase(TIniDatabase& db, const std::string& fileName) {
  db = TIniDatabase{};
  db.fileName = fileName;
  return 0;
}

int iDoneIniDatabase(TIniDatabase& db) {
  db = TIniDatabase{};
  return 0;
}

int iAddIniDBStringField(TIniDatabase& db, const std::string& name, int capacity, bool isKey) {
  if (static_cast<int>(name.size()) > kMaxFieldNameLength) return ecKeyTooLong;
  if (db.recordSize + capacity + 1 > kMaxRecordSize) return ecDataTooLarge;
  if (isKey && capacity > kMaxKeyLength) return ecDataTooLarge;
  db.fields.push_back(TIniField{name, capacity + 1, true, isKey});
  db.recordSize += capacity + 1;
  return 0;
}

int iAddIniDBIntField(TIniDatabase& db, const std::string& name) {
  if (static_cast<int>(name.size()) > kMaxFieldNameLength) return ecKeyTooLong;
  if (db.recordSize + 4 > kMaxRecordSize) return ecDataTooLarge;
  db.fields.push_back(TIniField{name, 4, false, false});
  db.recordSize += 4;
  return 0;
}

void iReadDefaults(TIniDatabase& db, const ProfileData& data) {
  db.defaults.Clear();
  for (const TIniField& f : db.fields) {
    if (f.isKey) continue;
    if (f.isString) {
      db.defaults.SetString(f.name, data.GetString(kDefaultsSection, f.name, "",
                                                   static_cast<size_t>(f.Capacity() + 1)));
    } else {
      auto v = data.Get(kDefaultsSection, f.name);
      db.defaults.SetInt(f.name, v ? ProfileInt(*v) : 0);
    }
  }
  db.numRecords = iCountIndexEntries(data);
}

int iPrepareIniDatabase(TIniDatabase& db) {
  if (db.fields.empty()) return ecNoFieldsDefined;
  if (!db.KeyField()) return ecNoIndexKey;
  platform::ProfileFile file(db.fileName);
  if (db.madeWhenPrepared && !platform::FileExists(db.fileName)) {
    bool ok = file.Edit([](ProfileData& d) { return iEnsureLayout(d); });
    if (!ok) return ecIniWrite;
  }
  std::shared_ptr<const ProfileData> data = file.ReadOrNull();
  if (!data) return ecIniRead;
  iReadDefaults(db, *data);
  db.prepared = true;
  return 0;
}

int iDeclareFields(TIniDatabase& db, const TDBFieldList& fields, const std::string& indexedField) {
  const std::string wanted = platform::AnsiUpperCase(indexedField);
  for (const TDBFieldInfo& f : fields) {
    int code = f.isString ? iAddIniDBStringField(db, f.name, f.size, platform::AnsiUpperCase(f.name) == wanted)
                          : iAddIniDBIntField(db, f.name);
    if (code != 0) return code;
  }
  if (db.fields.empty()) return ecNoFieldsDefined;
  if (!db.KeyField()) return ecNoIndexKey;
  return 0;
}

int iCheckKey(const std::string& key) {
  if (key.empty()) return ecBadKey;
  if (key.front() == ' ' || key.front() == '\t' || key.back() == ' ' || key.back() == '\t') return ecBadKey;
  // Some readers of INI files take a line that begins with ";" for a comment.
  if (key.front() == ';') return ecBadKey;
  for (char c : key) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127 || c == '[' || c == ']' || c == '=') return ecBadKey;
  }
  if (platform::AnsiSameText(key, kIndexSection) || platform::AnsiSameText(key, kDefaultsSection))
    return ecBadKey;
  return 0;
}

bool iEnsureLayout(ProfileData& data) {
  bool changed = false;
  if (!data.HasSection(kIndexSection)) {
    // The only way to make an empty section: write an entry and delete it.
    data.Set(kIndexSection, "None", "None");
    data.DeleteEntry(kIndexSection, "None");
    changed = true;
  }
  if (!data.Get(kDefaultsSection, kEntriesName)) {
    data.Set(kDefaultsSection, kEntriesName, std::to_string(iCountIndexEntries(data)));
    changed = true;
  }
  return changed;
}

int iCountIndexEntries(const ProfileData& data) {
  // The records: index names marked "#", each once. A line with another
  // value is no record (nothing lists, reads or deletes it) and takes no
  // room of the limit.
  int count = 0;
  for (const std::string& name : data.EntryNames(kIndexSection)) {
    const std::optional<std::string> value = data.Get(kIndexSection, name);
    if (value && *value == "#") ++count;
  }
  return count;
}

bool iKeyExists(const TIniDatabase& db, const ProfileData& data, const std::string& key) {
  if (!db.prepared) return false;
  auto v = data.Get(kIndexSection, key);
  return v && *v == "#";
}

int iAddIniRecord(TIniDatabase& db, ProfileData& data, const TDBRecord& record) {
  if (int code = CheckReady(db)) return code;
  const std::string key = RecordKey(db, record);
  if (int code = iCheckKey(key)) return code;
  iEnsureLayout(data);
  const int count = iCountIndexEntries(data);
  if (count >= kMaxRecords) return ecDatabaseFull;
  if (iKeyExists(db, data, key)) return ecRecordExists;
  AppendRecord(db, data, key, record);
  db.numRecords = WriteCount(data);
  return 0;
}

int iUpdIniRecord(TIniDatabase& db, ProfileData& data, const std::string& key, const TDBRecord& record,
                  KeySpelling spelling) {
  if (int code = CheckReady(db)) return code;
  if (!iKeyExists(db, data, key)) return ecRecordNotFound;
  const std::string newKey = RecordKey(db, record);
  if (platform::AnsiSameText(newKey, key) &&
      (spelling == KeySpelling::kKeep || StoredSpelling(data, key) == newKey)) {
    WriteFields(db, data, key, record);
  } else {
    // A rename checks the new key before the old record is touched.
    if (int code = iCheckKey(newKey)) return code;
    if (!platform::AnsiSameText(newKey, key) && iKeyExists(db, data, newKey)) return ecRecordExists;
    RemoveRecord(data, key);
    AppendRecord(db, data, newKey, record);
  }
  db.numRecords = WriteCount(data);
  return 0;
}

int iDelIniRecord(TIniDatabase& db, ProfileData& data, const std::string& key) {
  if (int code = CheckReady(db)) return code;
  if (!iKeyExists(db, data, key)) return ecRecordNotFound;
  RemoveRecord(data, key);
  db.numRecords = WriteCount(data);
  return 0;
}

int iDelIniRecords(TIniDatabase& db, ProfileData& data, const std::vector<std::string>& keys) {
  if (int code = CheckReady(db)) return code;
  std::vector<std::string> present;
  for (const std::string& key : keys)
    if (iKeyExists(db, data, key)) present.push_back(key);
  // Each sweep takes the first index line of each key; a key written twice
  // (in two letter cases) needs another.
  while (data.DeleteEntries(kIndexSection, present) > 0) {
  }
  data.DeleteSections(present);
  db.numRecords = WriteCount(data);
  return static_cast<int>(present.size());
}

int iGetIniRecord(const TIniDatabase& db, const ProfileData& data, const std::string& key,
                  TDBRecord& record) {
  if (int code = CheckReady(db)) return code;
  if (!iKeyExists(db, data, key)) return ecRecordNotFound;
  for (const TIniField& f : db.fields) {
    if (f.isKey) {
      record.SetString(f.name, Cut(key, f.Capacity()));
    } else if (!f.isString) {
      auto v = data.Get(key, f.name);
      record.SetInt(f.name, v ? ProfileInt(*v) : db.defaults.Int(f.name));
    } else {
      const auto written = data.GetWritten(key, f.name);
      std::string v = written ? Cut(TextOfStoredForm(*written), f.Capacity())
                              : data.GetString(key, f.name, db.defaults.String(f.name),
                                               static_cast<size_t>(f.Capacity() + 1));
      if (!written && v == "#") v.clear();
      record.SetString(f.name, v);
    }
  }
  return 0;
}

std::optional<int32_t> iReadIniInt(const ProfileData& data, const std::string& key,
                                   const std::string& field) {
  auto v = data.Get(kIndexSection, key);
  if (!v || *v != "#") return std::nullopt;
  if (auto stored = data.Get(key, field)) return ProfileInt(*stored);
  auto fallback = data.Get(kDefaultsSection, field);
  return fallback ? ProfileInt(*fallback) : 0;
}

int iLoadIniIndex(const ProfileData& data, std::vector<std::string>& keys) {
  keys = data.EntryNames(kIndexSection);
  return 0;
}

int iNumIniRecs(const TIniDatabase& db) { return db.numRecords; }
