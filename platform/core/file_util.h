#pragma once
// File helpers: signature for change detection, existence, size, reads,
// atomic replace and append, new files, folders. Paths are in the system's
// encoding. Every file the program reads, appends to, creates, replaces or
// locks is opened here.
//
// The program's own files (stores, logs, locks) are opened without following
// a link, so a link planted in the home can neither redirect a write nor pull
// another file's lines in, and one that another user owns (neither this user
// nor root) is refused; a file the user names (a text, a picture) may be
// reached through a link and be anyone's. Either way an open never blocks (a FIFO) and only a
// regular file is used (a device or a directory is refused).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// Whether an open may follow a link in the last part of the path.
enum class Links { Refuse, Follow };

// The signature of a regular file (a link or anything else reads as absent).
FileSignature GetFileSignature(const std::string& path);
bool FileExists(const std::string& path);           // a regular file, not a link; false for ""
bool PathExists(const std::string& path);           // anything at all, a dangling link too
// 0 when absent; Links::Follow measures the file a link leads to.
int64_t FileSizeOf(const std::string& path, Links links = Links::Refuse);
// Exists and has no write permission for anyone: read-only by the user's
// choice.
bool IsReadOnlyFile(const std::string& path);
// Last-write time in local time as a packed DOS date and time (two-second
// steps), -1 for a missing file. For display and old callers only: change
// detection uses the signature.
int FileAge(const std::string& path);

// Why the last file helper that failed on this thread failed, naming the
// file ("\"/home/u/Messages.DB\" is a directory, not a regular file").
std::string LastFileError();

enum class ReadResult {
  Ok,
  Missing,   // no such file
  Refused,   // a link or another user's file (with Links::Refuse), not a regular file, or a read error
  TooLarge,  // more than maxBytes bytes; nothing is returned
};
// Reads a regular file. With maxBytes above 0 no more than maxBytes + 1
// bytes are read, and a longer file is TooLarge. signature, when given,
// receives the signature of the file the bytes came from.
ReadResult ReadRegularFile(const std::string& path, std::string& bytes, Links links,
                           size_t maxBytes = 0, FileSignature* signature = nullptr);
// A program file read whole: ReadRegularFile without links; false unless Ok.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// "" when path names a regular file that can be opened for reading, else the
// reason, naming the file ("does not exist", "is a directory", ...).
std::string RegularFileProblem(const std::string& path, Links links);

// Writes a temporary file in the same folder, fsyncs it and renames it over
// path, keeping the old file's mode (new files get 0600). Refused when path
// is a link or not a regular file, or when the user took its write
// permission away (a read-only store stays as it is). written, when given,
// receives the signature of the new file (taken before the rename, so it
// names exactly these bytes).
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes,
                           FileSignature* written = nullptr);
// Removes the temporaries of path ("<path>.tmpXXXXXX") that a killed writer
// left, when older than maxAgeSeconds. Call it holding path's lock.
inline constexpr int kStaleTemporarySeconds = 60;
void RemoveStaleTemporaries(const std::string& path, int maxAgeSeconds = kStaleTemporarySeconds);
// One write(2) on a file opened with O_APPEND (created 0600), so lines of
// several processes never tear.
bool AppendToFile(const std::string& path, const std::string& bytes);
// Empties the file in place (created 0600 when missing) and writes bytes with
// one write(2) in append mode.
bool TruncateAndWrite(const std::string& path, const std::string& bytes);
// Opens (creating with mode 0600) a lock file for flock: read-write, no link
// followed, never blocking, a regular file only. -1 when it cannot be used.
int OpenLockFile(const std::string& path);
// A file of its own for bytes: prefix, six random characters, suffix
// (created 0600, never an existing file); *path receives its name.
bool WriteNewFile(const std::string& prefix, const std::string& suffix, const std::string& bytes,
                  std::string* path);
// Copies a file (links followed at the source) over to, atomically.
bool CopyFileOverwrite(const std::string& from, const std::string& to);
// Takes the group's and others' permissions off an existing file (a copy of
// a shipped file may arrive readable by all). False when it cannot.
bool MakeFilePrivate(const std::string& path);
// Copies from to to (mode 0600) only when to does not exist: the copy is
// written aside and linked into place, so a file that appears meanwhile is
// never replaced. False when nothing was copied.
bool CopyFileIfAbsent(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// "" when dir is a folder that only its owner, the user running the
// program, can change (so no one else can plant a link or a FIFO in it);
// else the reason, naming the folder.
std::string PrivateFolderProblem(const std::string& dir);
// Folder of a path, with a trailing '/'.
std::string DirectoryOf(const std::string& path);
// What follows the last "." of the file's name ("" without one).
std::string SuffixOf(const std::string& path);
// The path made absolute against the working folder, with ".", ".." and
// doubled "/" cleaned away as text (links are not followed).
std::string AbsolutePath(const std::string& path);

bool IsDirectory(const std::string& path);
// A folder the program can create files in (LastFileError tells why not).
bool IsWritableDirectory(const std::string& path);
// Creates the folder and those above it that are missing, with the given
// mode; true when the folder exists afterwards (LastFileError tells why not).
bool MakeDirectories(const std::string& path, unsigned mode = 0700);
// The regular files directly in a folder (links followed), by name.
struct FolderFile {
  std::string name;
  bool executable = false;  // any execute permission
};
std::vector<FolderFile> RegularFilesIn(const std::string& folder);

}  // namespace platform
