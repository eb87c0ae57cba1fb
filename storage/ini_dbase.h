#pragma once
// The record database object: a file of records of one field layout,
// addressed by the text of the key field, at most 999 records. Record data is
// never held in memory; each operation reads the file (served from the
// profile layer's signature-checked parse) or changes it in one atomic
// replace under the file's lock, re-reading it first. Errors are raised as
// the exceptions of db_errors.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"
#include "storage/db_errors.h"
#include "storage/field_list.h"
#include "storage/ini_engine.h"

class TApdCustomIniDBase {
 public:
  TApdCustomIniDBase();
  virtual ~TApdCustomIniDBase();
  TApdCustomIniDBase(const TApdCustomIniDBase&) = delete;
  TApdCustomIniDBase& operator=(const TApdCustomIniDBase&) = delete;

  const std::string& FileName() const { return fileName_; }
  // Trailing blanks trimmed; "" ignored; an open database reopens on the new file.
  void SetFileName(const std::string& path);

  const TDBFieldList& FieldList() const { return fields_; }
  // Raises EBadFieldList unless the list holds a string field of capacity
  // below 32; makes the first such string field the key field; an open
  // database is reopened.
  void SetFieldList(const TDBFieldList& fields);
  void ClearFieldList();

  const std::string& IndexedField() const { return indexedField_; }
  // Raises EBadFieldForIndex unless a string field of that name (any case)
  // has a capacity below 32.
  void SetIndexedField(const std::string& name);

  bool SortedIndex() const { return sortedIndex_; }
  void SetSortedIndex(bool sorted);

  // Whether opening a missing file makes it (empty index, count 0): true by
  // default. A table the program ships is made by its first added record
  // only, so an empty stand-in never hides the shipped copy.
  void SetMadeWhenOpened(bool made) { madeWhenOpened_ = made; }

  bool Open() const { return open_; }
  void SetOpen(bool open);
  void AssureOpen();

  bool KeyExists(const std::string& key);
  // Fills every field of the layout; the key field gets the key as given.
  void GetRecord(const std::string& key, TDBRecord& record);
  void AddRecord(const TDBRecord& record);  // under the key held in its key field
  // Same key (any case): rewritten in place. A new key: moved to the end of
  // the file, unless the new key has a record (ERecordExists, nothing changed).
  // With KeySpelling::kRecord a new spelling of the same key is a new key.
  void UpdRecord(const std::string& key, const TDBRecord& record,
                 KeySpelling spelling = KeySpelling::kKeep);
  void DelRecord(const std::string& key);
  // The object's own key list (sorted without case when SortedIndex, else in
  // file order); re-read when stale. Callers neither change nor keep it
  // across other operations of this object.
  const std::vector<std::string>& GetRecordList();
  // Records named in "Index" as of the opening, kept up to date by this
  // object's own changes.
  int GetNumRecs();

  // Runs change on the file's contents, re-read under the file's lock, with
  // this database's layout; the contents are saved in one atomic replace
  // when change returns true. change may call the engine functions; an error
  // code it returns other than 0 is raised after the lock is released and
  // nothing is saved. For operations made of several steps (find a free key
  // and add, compare and set, purge and add).
  void Transact(const std::function<int(TIniDatabase& engine, platform::ProfileData& data,
                                        bool& save)>& change);

  // The file's signature when this process last looked (the change check).
  platform::FileSignature Tag;

 private:
  void Reopen();
  void Prepare();
  std::string fileName_ = "DATABASE.INI";
  TDBFieldList fields_;
  std::string indexedField_ = "Default";
  bool sortedIndex_ = false;
  bool madeWhenOpened_ = true;
  bool open_ = false;
  std::unique_ptr<TIniDatabase> engine_;
  std::vector<std::string> keys_;
  bool keysStale_ = true;
};

class TApdIniDBase : public TApdCustomIniDBase {};

// Sets a wider or narrower layout on a database for one operation and puts
// the previous one back when it goes out of scope, also on an exception.
class TFieldListScope {
 public:
  TFieldListScope(TApdCustomIniDBase& db, const TDBFieldList& fields);
  ~TFieldListScope();
  TFieldListScope(const TFieldListScope&) = delete;
  TFieldListScope& operator=(const TFieldListScope&) = delete;

 private:
  void Restore() noexcept;
  TApdCustomIniDBase& db_;
  TDBFieldList saved_;
  std::string savedIndex_;
};
