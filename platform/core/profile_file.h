#pragma once
// Profile files ("INI" files) with the private-profile semantics the record
// databases stand on:
// - section and entry names compare without case (code-page tables);
// - new entries go to the end of their section, new sections to the end;
// - reading trims blanks and one pair of enclosing quotes, then cuts to the
//   caller's capacity; the first of duplicate entries wins; no comments;
// - a null value deletes an entry, a null entry name the whole section.
// Files are bytes (ANSI); nothing goes through a text codec.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/file_util.h"

namespace platform {

// The parsed contents of one file, editable in memory. Lines that are neither
// a section header nor "name=value" are kept as they are. CR LF, a lone CR and
// a lone LF each end a line; a leading UTF-8 byte-order mark is skipped; a
// section that appears again continues the first one (its entries are
// merged, the first of duplicate entries still wins).
class ProfileData {
 public:
  static ProfileData Parse(const std::string& bytes);
  // Whether writing this data back would lose bytes of the file it was
  // parsed from (a byte-order mark, text after a header's "]", a header
  // without one).
  bool Lossy() const { return lossy_; }
  std::string Serialize() const;  // CR LF line ends, as written by the original layout

  bool HasSection(const std::string& section) const;
  // The value as stored (trimmed, quotes stripped), or nullopt.
  std::optional<std::string> Get(const std::string& section, const std::string& entry) const;
  // The value as written after "=", blanks and quotes kept, or nullopt.
  std::optional<std::string> GetWritten(const std::string& section, const std::string& entry) const;
  // Private-profile read: the value or the default, cut to capacity - 1 bytes
  // (capacity 0 means no cut).
  std::string GetString(const std::string& section, const std::string& entry,
                        const std::string& defaultValue, size_t capacity = 0) const;
  // Names as written in the file, each once (the first spelling wins).
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> EntryNames(const std::string& section) const;
  // How many names EntryNames would give, without listing them.
  size_t EntryCount(const std::string& section) const;

  // Edits; each returns whether the contents changed. A name or value that
  // would break the line structure (a line break; "]" in a section name, "="
  // in an entry name, an empty name) is refused: nothing changes.
  bool Set(const std::string& section, const std::string& entry, const std::string& value);
  bool DeleteEntry(const std::string& section, const std::string& entry);
  bool DeleteSection(const std::string& section);
  // As DeleteEntry and DeleteSection for each of several different names,
  // in one sweep over the section or the file (many deletions cost one
  // re-index, not one each). Return how many went.
  size_t DeleteEntries(const std::string& section, const std::vector<std::string>& entries);
  size_t DeleteSections(const std::vector<std::string>& sections);
  // Whether Set would accept these names and value.
  static bool ValidNames(const std::string& section, const std::string& entry, const std::string& value);

  // Counts the changes made since parsing (Edit uses it to skip a needless write).
  unsigned long ChangeCount() const { return changes_; }

  // name holds the raw line when isEntry is false; value is as written after '='.
  struct Entry { std::string name, value; bool isEntry = true; };
  struct Section { std::string name; std::vector<Entry> lines; };

 private:
  friend class ProfileFile;  // clears lossy_ once the data is written back
  using Index = std::unordered_map<std::string, size_t>;
  std::vector<Entry> preamble_;  // lines before the first section
  std::vector<Section> sections_;
  // Upper-cased names to their first position, so lookups in large files stay
  // cheap; built for the code page in force at indexPage_ (a lookup under
  // another page searches linearly). A section of at most kLinearSection
  // lines has an empty entry index and is searched linearly.
  static constexpr size_t kLinearSection = 24;
  Index sectionIndex_;
  std::vector<Index> entryIndex_;
  int indexPage_ = 0;
  unsigned long changes_ = 0;
  bool lossy_ = false;

  int FindSection(const std::string& name) const;
  int FindEntry(int section, const std::string& name) const;
  void IndexSection(size_t section);
  void RebuildIndex();
};

// One profile file on disk. Reads are served from a parsed copy that is
// reused while the file's signature is unchanged (shared by every
// ProfileFile object of the process for the same path). Every write goes to
// disk at once, under the file's lock, as one atomic replace.
class ProfileFile {
 public:
  explicit ProfileFile(std::string path);
  const std::string& Path() const { return path_; }

  // The current contents (never null; empty when the file does not exist or
  // cannot be read).
  std::shared_ptr<const ProfileData> Read() const;
  // As Read, but null when the file exists and cannot be read: a link, a
  // FIFO, a directory, a read error (LastFileError tells why).
  std::shared_ptr<const ProfileData> ReadOrNull() const;

  std::string GetString(const std::string& section, const std::string& entry,
                        const std::string& defaultValue, size_t capacity = 0) const;
  // Private-profile write: a null value deletes the entry, a null entry the
  // section. An empty section with both null only drops the cached copy.
  // False when the file could not be written or the names were refused.
  bool WriteString(const std::string& section, const std::optional<std::string>& entry,
                   const std::optional<std::string>& value);

  // Several edits under one lock and one replace: takes the lock, re-reads the
  // file, lets edit change the data, and replaces the file when edit returns
  // true and something changed. Returns false when the file could not be
  // read or written (edit's own verdict is the caller's business); a file
  // that exists but cannot be read is never replaced (LastFileError tells
  // why). A file whose parse would lose bytes is first kept byte for byte as
  // "<path>.ERR". The first edit of a path in a process removes the
  // temporaries that a killed writer left beside it (older than a minute).
  bool Edit(const std::function<bool(ProfileData&)>& edit);

  // Drops the cached copy of this file: the next read parses it again.
  void Flush() const;

  FileSignature Signature() const { return GetFileSignature(path_); }

 private:
  std::string path_;
};

// What a read gives for a value written as `written`: blanks around it
// trimmed, then one pair of enclosing quotes (double or single) removed.
std::string ProfileValueRead(const std::string& written);
// The form to write so that ProfileValueRead gives `value` back byte for
// byte: a value with blanks at an end, or enclosed in a pair of quotes, is
// written enclosed in double quotes (which any private-profile reader strips).
std::string ProfileValueToWrite(const std::string& value);

// Receives the notices of the profile layer (a damaged file kept as
// "<path>.ERR") for the session log; none until one is set.
void SetProfileNoticeHandler(std::function<void(const std::string& text)> handler);

// Number of times any file was parsed in this process (for the cache benchmark and tests).
size_t ProfileParseCount();
// Drops every cached copy.
void FlushProfileCache();

}  // namespace platform
