/*
 * Keeps each record's hand-over mark as an entry of the "HandedOver" section, valued as a status
 * letter, part count, reference and optional result text, such as "P 2 17". A new entry is written
 * through the profile layer's Edit and padded with blanks to 300 bytes. Later updates overwrite
 * that padded value in place with pwrite under the file's lock, so they need no new space. Reads
 * go through ReadOrNull and Parse. The next picture's reference sits in the "Picture" section of
 * the same file.
 */
#include "storage/hand_over_marks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/globals.h"
#include "platform/core/file_lock.h"
#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"

namespace {

const char* const kMarkFile = "HandedOver.ini";
const char* const kMarkSection = "HandedOver";
const char* const kPictureSection = "Picture";
const char* const kNextRef = "NextRef";
// Room for the longest update: status, counts and a result text of 255 bytes.
const size_t kEntryWidth = 300;

std::string MarkPath() { return ApplicationDir + kMarkFile; }
platform::ProfileFile MarkFile() { return platform::ProfileFile(MarkPath()); }

char StatusLetter(HandOverMark::Status status) {
  switch (status) {
    case HandOverMark::Status::PartsAccepted: return 'P';
    case HandOverMark::Status::Sent: return 'S';
    default: return 'H';
  }
}

// For example, Sent with 3 parts, reference 17 and receipt "OK" gives "S 3 17 OK".
std::string Value(HandOverMark::Status status, int parts, int ref, const std::string& receipt = "") {
  std::string value = std::string(1, StatusLetter(status)) + " " + std::to_string(parts) + " " + std::to_string(ref);
  if (!receipt.empty()) value += " " + receipt;
  return value;
}

std::optional<HandOverMark> Parse(const std::string& value) {
  HandOverMark mark;
  if (value.empty()) return std::nullopt;
  switch (value[0]) {
    case 'H': mark.status = HandOverMark::Status::HandedOver; break;
    case 'P': mark.status = HandOverMark::Status::PartsAccepted; break;
    case 'S': mark.status = HandOverMark::Status::Sent; break;
    default: return std::nullopt;
  }
  int used = 0;
  // %n gives the characters consumed after the letter, so the receipt starts after the two numbers
  // and the blanks that follow them. A value whose counts do not parse gives no mark.
  if (std::sscanf(value.c_str() + 1, " %d %d%n", &mark.parts, &mark.ref, &used) != 2) return std::nullopt;
  size_t rest = 1 + static_cast<size_t>(used);
  while (rest < value.size() && value[rest] == ' ') ++rest;
  mark.receipt = value.substr(rest);
  return mark;
}

std::string Padded(const std::string& value) {
  // A value of 300 bytes or more is kept as it is, with no spare room.
  return value.size() >= kEntryWidth ? value : value + std::string(kEntryWidth - value.size(), ' ');
}

// Overwrites the value of id's entry in place, within the room it has.
bool UpdateInPlace(const std::string& id, const std::string& value) {
  const std::string path = MarkPath();
  platform::FileLock lock(path);
  if (!lock.Held()) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return false;
  // The leading newline makes the match start a line, with the id spelled exactly as given.
  const std::string key = "\n" + id + "=";
  const size_t at = bytes.find(key);
  if (at == std::string::npos) return false;
  const size_t start = at + key.size();
  size_t end = bytes.find_first_of("\r\n", start);
  if (end == std::string::npos) end = bytes.size();
  // The new value must fit the room the entry already has. With 300 bytes of room, a 20-byte value
  // is followed by 280 blanks. A longer value returns false without writing.
  if (value.size() > end - start) return false;
  const std::string written = value + std::string(end - start - value.size(), ' ');
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // Writes only the value's bytes at their offset and syncs them, so the mark is on disk before
  // this returns true.
  bool ok = ::pwrite(fd, written.data(), written.size(), static_cast<off_t>(start)) ==
                static_cast<ssize_t>(written.size()) &&
            ::fsync(fd) == 0;
  // A failed close also makes the update fail.
  ok = ::close(fd) == 0 && ok;
  MarkFile().Flush();
  return ok;
}

}  // namespace

bool MarkHandedOver(const std::string& id, int parts, int ref, std::optional<int> firstPartNextRef) {
  const std::string value = Value(HandOverMark::Status::HandedOver, parts, ref);
  // A later part's mark takes the room of the earlier one.
  if (!firstPartNextRef && HandOverMarkOf(id) && UpdateInPlace(id, value)) return true;
  return MarkFile().Edit([&](platform::ProfileData& data) {
    data.Set(kMarkSection, id, Padded(value));
    // Written in the same edit as the mark, so the next picture reference is saved with it.
    if (firstPartNextRef) data.Set(kPictureSection, kNextRef, std::to_string(*firstPartNextRef));
    return true;
  });
}

bool MarkPartsAccepted(const std::string& id, int parts, int ref) {
  // With no existing entry the key is not found, and this returns false with nothing written.
  return UpdateInPlace(id, Value(HandOverMark::Status::PartsAccepted, parts, ref));
}

bool MarkSent(const std::string& id, const std::string& receipt) {
  const std::optional<HandOverMark> mark = HandOverMarkOf(id);
  if (!mark) return false;
  // Keeps the part count and reference of the current mark.
  return UpdateInPlace(id, Value(HandOverMark::Status::Sent, mark->parts, mark->ref, receipt));
}

std::optional<HandOverMark> HandOverMarkOf(const std::string& id) {
  const std::shared_ptr<const platform::ProfileData> data = MarkFile().ReadOrNull();
  if (!data) return std::nullopt;
  const std::optional<std::string> value = data->Get(kMarkSection, id);
  if (!value) return std::nullopt;
  return Parse(*value);
}

std::vector<std::string> MarkedIds() {
  const std::shared_ptr<const platform::ProfileData> data = MarkFile().ReadOrNull();
  if (!data) return {};
  return data->EntryNames(kMarkSection);
}

void ClearHandOverMark(const std::string& id) {
  // With no mark, the file is not rewritten.
  if (!HandOverMarkOf(id)) return;
  MarkFile().Edit([&](platform::ProfileData& data) { return data.DeleteEntry(kMarkSection, id); });
}

int NextPictureRef() {
  const std::shared_ptr<const platform::ProfileData> data = MarkFile().ReadOrNull();
  int ref = 1;
  if (data) {
    const std::optional<std::string> stored = data->Get(kPictureSection, kNextRef);
    // A missing entry leaves 1; one that holds no number resets it to 1.
    if (stored && std::sscanf(stored->c_str(), "%d", &ref) != 1) ref = 1;
  }
  // Values outside 1 to 255 give 1, so a stored 256 reads as 1.
  return ref >= 1 && ref <= 255 ? ref : 1;
}
