#include "platform/core/profile_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/core/ansi_codec.h"
#include "platform/core/file_lock.h"
#include "platform/core/text_lines.h"

namespace platform {
namespace {

std::atomic<size_t> gParseCount{0};


bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool Quoted(const std::string& v) {
  return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string Key(const std::string& name) { return AnsiUpperCase(name); }

struct CacheEntry {
  FileSignature signature;
  std::shared_ptr<const ProfileData> data;
  std::shared_ptr<const std::string> bytes;  // what data was parsed from
};

std::mutex gCacheMutex;
std::map<std::string, CacheEntry>& Cache() {
  static std::map<std::string, CacheEntry> cache;
  return cache;
}

void Remember(const std::string& path, const FileSignature& sig, std::shared_ptr<const ProfileData> data,
              std::string bytes) {
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  std::lock_guard<std::mutex> guard(gCacheMutex);
  Cache()[path] = CacheEntry{sig, std::move(data), std::move(shared)};
}

// Reads and parses the file unless the cached copy still matches it. Null
// when the file exists but cannot be read (a link, a FIFO, a directory, a read
// error: LastFileError tells why): a caller must not take that for an empty
// file (an edit would then overwrite it). With verifyBytes the file is read
// even when its signature matches, and the cached copy is reused only when
// the bytes are the same: a signature can repeat (an inode reused within one
// clock tick at the same size), and an edit must never start from a stale
// copy. bytesOut, when given, receives the bytes the data was parsed from.
std::shared_ptr<const ProfileData> Load(const std::string& path, bool verifyBytes,
                                        std::shared_ptr<const std::string>* bytesOut = nullptr) {
  FileSignature now = GetFileSignature(path);
  std::shared_ptr<const ProfileData> cached;
  std::shared_ptr<const std::string> cachedBytes;
  {
    std::lock_guard<std::mutex> guard(gCacheMutex);
    auto it = Cache().find(path);
    // A link or a FIFO has no signature either, and must read as unreadable
    // rather than as a cached empty file.
    if (it != Cache().end() && it->second.signature == now && (now.exists || !PathExists(path))) {
      if (!verifyBytes) return it->second.data;
      cached = it->second.data;
      cachedBytes = it->second.bytes;
    }
  }
  FileSignature sig;
  std::string bytes;
  const ReadResult read = ReadRegularFile(path, bytes, Links::Refuse, 0, &sig);
  if (read != ReadResult::Ok && read != ReadResult::Missing) return nullptr;
  if (cached && sig == now && cachedBytes && bytes == *cachedBytes) {
    if (bytesOut) *bytesOut = cachedBytes;
    return cached;
  }
  // Not const itself: an edit may take it over once no reader holds it.
  std::shared_ptr<const ProfileData> data = std::make_shared<ProfileData>(ProfileData::Parse(bytes));
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  if (bytesOut) *bytesOut = shared;
  {
    std::lock_guard<std::mutex> guard(gCacheMutex);
    Cache()[path] = CacheEntry{sig, data, shared};
  }
  return data;
}

std::function<void(const std::string&)>& NoticeHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

void Notice(const std::string& text) {
  if (NoticeHandler()) NoticeHandler()(text);
}

// Paths whose stale temporaries this process has looked for.
std::mutex gSweptMutex;
std::set<std::string> gSwept;

}  // namespace

// ---- ProfileData ----

std::string ProfileValueRead(const std::string& written) {
  std::string v = TrimBlanks(written);
  return Quoted(v) ? v.substr(1, v.size() - 2) : v;
}

std::string ProfileValueToWrite(const std::string& value) {
  const bool blankAtEnd = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  return blankAtEnd || Quoted(value) ? '"' + value + '"' : value;
}

ProfileData ProfileData::Parse(const std::string& bytes) {
  ++gParseCount;
  ProfileData d;
  std::string_view text(bytes);
  // A UTF-8 byte-order mark written by an editor is no part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
    d.lossy_ = true;
  }
  int current = -1;  // the section the lines belong to
  Index seen;        // upper-cased section names to their position
  // CR LF, a lone CR and a lone LF each end a line.
  ForEachLine(text, LineEnds::kAny, [&](const LineSpan& span) {
    // A view: each name and value is copied once, into its entry.
    const std::string_view line = text.substr(span.begin, span.end - span.begin);

    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first < line.size() && line[first] == '[') {
      size_t close = line.find(']', first + 1);
      std::string name = TrimBlanks(line.substr(first + 1, close == std::string_view::npos ? std::string_view::npos : close - first - 1));
      // What a header holds besides its name is not written back.
      if (close == std::string_view::npos || !TrimBlanks(line.substr(close + 1)).empty()) d.lossy_ = true;
      // A repeated section continues the first one, so none of its entries is hidden.
      auto [it, added] = seen.emplace(Key(name), d.sections_.size());
      if (added) d.sections_.push_back(Section{name, {}});
      current = static_cast<int>(it->second);
      return true;
    }
    std::vector<Entry>& lines = current < 0 ? d.preamble_ : d.sections_[static_cast<size_t>(current)].lines;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      lines.push_back(Entry{std::string(line), "", false});
    } else {
      lines.push_back(Entry{TrimBlanks(line.substr(0, eq)), std::string(line.substr(eq + 1)), true});
    }
    return true;
  });
  d.RebuildIndex();
  return d;
}

std::string ProfileData::Serialize() const {
  // The size first: one allocation for a file of any size.
  size_t size = 0;
  auto measure = [&size](const std::vector<Entry>& lines) {
    for (const Entry& e : lines) size += e.name.size() + (e.isEntry ? 1 + e.value.size() : 0) + 2;
  };
  measure(preamble_);
  for (const Section& s : sections_) {
    size += s.name.size() + 4;
    measure(s.lines);
  }
  std::string out;
  out.reserve(size);
  auto put = [&out](const std::vector<Entry>& lines) {
    for (const Entry& e : lines) {
      out += e.name;
      if (e.isEntry) {
        out += '=';
        out += e.value;
      }
      out += "\r\n";
    }
  };
  put(preamble_);
  for (const Section& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\r\n";
    put(s.lines);
  }
  return out;
}

void ProfileData::IndexSection(size_t section) {
  if (entryIndex_.size() <= section) entryIndex_.resize(section + 1);
  Index& index = entryIndex_[section];
  index.clear();
  const std::vector<Entry>& lines = sections_[section].lines;
  // A small section is searched line by line (FindEntry): a record of a
  // database has a dozen entries, and an index for each of a thousand
  // records would cost most of a parse.
  if (lines.size() <= kLinearSection) return;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].isEntry) index.emplace(Key(lines[i].name), i);  // first one wins
}

void ProfileData::RebuildIndex() {
  indexPage_ = AnsiCodePage();
  sectionIndex_.clear();
  entryIndex_.assign(sections_.size(), Index{});
  for (size_t i = 0; i < sections_.size(); ++i) {
    sectionIndex_.emplace(Key(sections_[i].name), i);
    IndexSection(i);
  }
}

int ProfileData::FindSection(const std::string& name) const {
  if (indexPage_ == AnsiCodePage()) {
    auto it = sectionIndex_.find(Key(name));
    return it == sectionIndex_.end() ? -1 : static_cast<int>(it->second);
  }
  for (size_t i = 0; i < sections_.size(); ++i)
    if (AnsiSameText(sections_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int ProfileData::FindEntry(int section, const std::string& name) const {
  if (section < 0) return -1;
  const std::vector<Entry>& lines = sections_[static_cast<size_t>(section)].lines;
  const Index& index = entryIndex_[static_cast<size_t>(section)];
  if (indexPage_ == AnsiCodePage() && !index.empty()) {
    auto it = index.find(Key(name));
    return it == index.end() ? -1 : static_cast<int>(it->second);
  }
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].isEntry && AnsiSameText(lines[i].name, name)) return static_cast<int>(i);
  return -1;
}

bool ProfileData::HasSection(const std::string& section) const { return FindSection(section) >= 0; }

std::optional<std::string> ProfileData::Get(const std::string& section, const std::string& entry) const {
  int s = FindSection(section);
  int e = FindEntry(s, entry);
  if (e < 0) return std::nullopt;
  return ProfileValueRead(sections_[static_cast<size_t>(s)].lines[static_cast<size_t>(e)].value);
}

std::optional<std::string> ProfileData::GetWritten(const std::string& section, const std::string& entry) const {
  int s = FindSection(section);
  int e = FindEntry(s, entry);
  if (e < 0) return std::nullopt;
  return sections_[static_cast<size_t>(s)].lines[static_cast<size_t>(e)].value;
}

std::string ProfileData::GetString(const std::string& section, const std::string& entry,
                                   const std::string& defaultValue, size_t capacity) const {
  std::optional<std::string> v = Get(section, entry);
  std::string out = v ? *v : defaultValue;
  if (!v) {  // the private-profile read drops the default's trailing blanks
    while (!out.empty() && IsBlank(out.back())) out.pop_back();
  }
  if (capacity > 0 && out.size() > capacity - 1) out.resize(capacity - 1);
  return out;
}

std::vector<std::string> ProfileData::SectionNames() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < sections_.size(); ++i)
    if (FindSection(sections_[i].name) == static_cast<int>(i)) names.push_back(sections_[i].name);
  return names;
}

std::vector<std::string> ProfileData::EntryNames(const std::string& section) const {
  std::vector<std::string> names;
  int s = FindSection(section);
  if (s < 0) return names;
  const std::vector<Entry>& lines = sections_[static_cast<size_t>(s)].lines;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].isEntry && FindEntry(s, lines[i].name) == static_cast<int>(i)) names.push_back(lines[i].name);
  return names;
}

size_t ProfileData::EntryCount(const std::string& section) const {
  int s = FindSection(section);
  if (s < 0) return 0;
  // The index holds each name once, as EntryNames lists it.
  const Index& index = entryIndex_[static_cast<size_t>(s)];
  if (indexPage_ == AnsiCodePage() && !index.empty()) return index.size();
  return EntryNames(section).size();
}

bool ProfileData::ValidNames(const std::string& section, const std::string& entry, const std::string& value) {
  return !TrimBlanks(section).empty() && !TrimBlanks(entry).empty() && !HasLineBreak(section) && !HasLineBreak(entry) &&
         !HasLineBreak(value) && section.find(']') == std::string::npos && entry.find('=') == std::string::npos;
}

bool ProfileData::Set(const std::string& section, const std::string& entry, const std::string& value) {
  if (!ValidNames(section, entry, value)) return false;
  if (indexPage_ != AnsiCodePage()) RebuildIndex();
  std::string sectionName = TrimBlanks(section), entryName = TrimBlanks(entry);
  int s = FindSection(sectionName);
  if (s < 0) {
    sections_.push_back(Section{sectionName, {}});
    s = static_cast<int>(sections_.size() - 1);
    sectionIndex_.emplace(Key(sectionName), static_cast<size_t>(s));
    entryIndex_.emplace_back();
  }
  Section& sec = sections_[static_cast<size_t>(s)];
  int e = FindEntry(s, entryName);
  if (e >= 0) {
    Entry& line = sec.lines[static_cast<size_t>(e)];
    if (line.value == value) return false;
    line.value = value;
    ++changes_;
    return true;
  }
  // After the section's last non-blank line, so blank separators stay at the end.
  size_t at = sec.lines.size();
  while (at > 0 && !sec.lines[at - 1].isEntry && TrimBlanks(sec.lines[at - 1].name).empty()) --at;
  sec.lines.insert(sec.lines.begin() + static_cast<std::ptrdiff_t>(at), Entry{entryName, value, true});
  Index& index = entryIndex_[static_cast<size_t>(s)];
  if (at == sec.lines.size() - 1 && !index.empty()) {
    index.emplace(Key(entryName), at);
  } else {
    IndexSection(static_cast<size_t>(s));
  }
  ++changes_;
  return true;
}

bool ProfileData::DeleteEntry(const std::string& section, const std::string& entry) {
  if (indexPage_ != AnsiCodePage()) RebuildIndex();
  int s = FindSection(section);
  int e = FindEntry(s, entry);
  if (e < 0) return false;
  std::vector<Entry>& lines = sections_[static_cast<size_t>(s)].lines;
  lines.erase(lines.begin() + e);
  IndexSection(static_cast<size_t>(s));
  ++changes_;
  return true;
}

bool ProfileData::DeleteSection(const std::string& section) {
  if (indexPage_ != AnsiCodePage()) RebuildIndex();
  int s = FindSection(section);
  if (s < 0) return false;
  sections_.erase(sections_.begin() + s);
  // Only the section positions move; the other sections' entry indexes stand.
  entryIndex_.erase(entryIndex_.begin() + s);
  sectionIndex_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) sectionIndex_.emplace(Key(sections_[i].name), i);
  ++changes_;
  return true;
}

size_t ProfileData::DeleteEntries(const std::string& section, const std::vector<std::string>& entries) {
  if (indexPage_ != AnsiCodePage()) RebuildIndex();
  int s = FindSection(section);
  if (s < 0 || entries.empty()) return 0;
  // The positions DeleteEntry would remove: the first entry of each name.
  std::vector<bool> gone(sections_[static_cast<size_t>(s)].lines.size(), false);
  size_t count = 0;
  for (const std::string& name : entries) {
    int e = FindEntry(s, name);
    if (e >= 0 && !gone[static_cast<size_t>(e)]) {
      gone[static_cast<size_t>(e)] = true;
      ++count;
    }
  }
  if (count == 0) return 0;
  std::vector<Entry>& lines = sections_[static_cast<size_t>(s)].lines;
  size_t kept = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (gone[i]) continue;
    if (kept != i) lines[kept] = std::move(lines[i]);
    ++kept;
  }
  lines.resize(kept);
  IndexSection(static_cast<size_t>(s));
  changes_ += count;
  return count;
}

size_t ProfileData::DeleteSections(const std::vector<std::string>& sections) {
  if (indexPage_ != AnsiCodePage()) RebuildIndex();
  std::vector<bool> gone(sections_.size(), false);
  size_t count = 0;
  for (const std::string& name : sections) {
    int s = FindSection(name);
    if (s >= 0 && !gone[static_cast<size_t>(s)]) {
      gone[static_cast<size_t>(s)] = true;
      ++count;
    }
  }
  if (count == 0) return 0;
  size_t kept = 0;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (gone[i]) continue;
    if (kept != i) {
      sections_[kept] = std::move(sections_[i]);
      entryIndex_[kept] = std::move(entryIndex_[i]);
    }
    ++kept;
  }
  sections_.resize(kept);
  entryIndex_.resize(kept);
  sectionIndex_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) sectionIndex_.emplace(Key(sections_[i].name), i);
  changes_ += count;
  return count;
}

// ---- ProfileFile ----

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::shared_ptr<const ProfileData> ProfileFile::Read() const {
  std::shared_ptr<const ProfileData> data = Load(path_, false);
  return data ? data : std::make_shared<const ProfileData>();
}

std::shared_ptr<const ProfileData> ProfileFile::ReadOrNull() const { return Load(path_, false); }

std::string ProfileFile::GetString(const std::string& section, const std::string& entry,
                                   const std::string& defaultValue, size_t capacity) const {
  return Read()->GetString(section, entry, defaultValue, capacity);
}

bool ProfileFile::WriteString(const std::string& section, const std::optional<std::string>& entry,
                              const std::optional<std::string>& value) {
  if (section.empty() && !entry && !value) {
    Flush();
    return true;
  }
  if (entry && value && !ProfileData::ValidNames(section, *entry, *value)) return false;
  return Edit([&](ProfileData& d) {
    if (!entry) return d.DeleteSection(section);
    if (!value) return d.DeleteEntry(section, *entry);
    return d.Set(section, *entry, *value);
  });
}

namespace {

// The contents an edit starts from. The cached copy is taken over rather
// than copied when nothing else holds it (a large file is copied at no
// cost); it leaves the cache then, and comes back unchanged when the edit
// changes nothing.
struct EditStart {
  ProfileData data;
  bool taken = false;
  FileSignature signature;
  std::shared_ptr<const std::string> bytes;
};

EditStart StartEdit(const std::string& path, std::shared_ptr<const ProfileData> current) {
  EditStart start;
  {
    std::lock_guard<std::mutex> guard(gCacheMutex);
    auto it = Cache().find(path);
    if (it != Cache().end() && it->second.data == current && current.use_count() == 2) {
      start.signature = it->second.signature;
      start.bytes = it->second.bytes;
      Cache().erase(it);
      start.taken = true;
    }
  }
  if (start.taken) {
    // The only holder now, and made without const (Load): safe to move from.
    start.data = std::move(const_cast<ProfileData&>(*current));
  } else {
    start.data = *current;
  }
  return start;
}

}  // namespace

bool ProfileFile::Edit(const std::function<bool(ProfileData&)>& edit) {
  FileLock lock(path_);
  if (!lock.Held()) return false;
  {
    std::lock_guard<std::mutex> guard(gSweptMutex);
    if (gSwept.insert(path_).second) RemoveStaleTemporaries(path_);
  }
  // Under the lock the cached copy is current exactly when the signature matches.
  std::shared_ptr<const std::string> original;
  std::shared_ptr<const ProfileData> current = Load(path_, true, &original);
  if (!current) return false;  // unreadable: never replace what we could not read
  const bool lossy = current->Lossy();
  EditStart start = StartEdit(path_, std::move(current));
  ProfileData& data = start.data;
  unsigned long before = data.ChangeCount();
  if (!edit(data) || data.ChangeCount() == before) {
    if (start.taken && data.ChangeCount() == before) {
      std::lock_guard<std::mutex> guard(gCacheMutex);
      Cache()[path_] = CacheEntry{start.signature, std::make_shared<ProfileData>(std::move(data)), start.bytes};
    }
    return true;
  }
  if (lossy && original) {
    // The rewrite would drop bytes: the file as it was is kept beside it.
    if (!ReplaceFileAtomically(path_ + ".ERR", *original)) return false;
    Notice("The file " + path_ + " held lines that cannot be written back; it is kept as " + path_ + ".ERR");
  }
  data.lossy_ = false;
  FileSignature written;
  std::string bytes = data.Serialize();
  if (!ReplaceFileAtomically(path_, bytes, &written)) return false;
  Remember(path_, written, std::make_shared<ProfileData>(std::move(data)), std::move(bytes));
  return true;
}

void ProfileFile::Flush() const {
  std::lock_guard<std::mutex> guard(gCacheMutex);
  Cache().erase(path_);
}

void SetProfileNoticeHandler(std::function<void(const std::string& text)> handler) {
  NoticeHandler() = std::move(handler);
}

size_t ProfileParseCount() { return gParseCount.load(); }

void FlushProfileCache() {
  std::lock_guard<std::mutex> guard(gCacheMutex);
  Cache().clear();
}

}  // namespace platform
