#pragma once
// File helpers: signature for change detection, existence, size, whole-file
// read, atomic replace and append. Paths are in the system's encoding.
#include <cstdint>
#include <string>

namespace platform {

// What identifies one version of a file: a change within the same second is
// still a different signature (mtime in nanoseconds, size, inode).
struct FileSignature {
  bool exists = false;
  int64_t mtimeNs = 0;
  int64_t size = 0;
  uint64_t inode = 0;
  bool operator==(const FileSignature&) const = default;
};

FileSignature GetFileSignature(const std::string& path);
bool FileExists(const std::string& path);           // false for ""
int64_t FileSizeOf(const std::string& path);        // 0 when absent
// Last-write time in local time as a packed DOS date and time (two-second
// steps), -1 for a missing file. For display and old callers only: change
// detection uses the signature.
int FileAge(const std::string& path);
bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes a temporary file in the same folder, fsyncs it and renames it over
// path, keeping the old file's mode (new files get 0600). written, when
// given, receives the signature of the new file (taken before the rename, so
// it names exactly these bytes).
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes,
                           FileSignature* written = nullptr);
// One write(2) on a file opened with O_APPEND (created 0600), so lines of
// several processes never tear.
bool AppendToFile(const std::string& path, const std::string& bytes);
// Empties the file in place (created 0600 when missing) and writes bytes with
// one write(2) in append mode.
bool TruncateAndWrite(const std::string& path, const std::string& bytes);
bool CopyFileOverwrite(const std::string& from, const std::string& to);
// Takes the group's and others' permissions off an existing file (a copy of
// a shipped file may arrive readable by all). False when it cannot.
bool MakeFilePrivate(const std::string& path);
bool RemoveFile(const std::string& path);
// Folder of a path, with a trailing '/'.
std::string DirectoryOf(const std::string& path);

}  // namespace platform
