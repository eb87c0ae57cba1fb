/*
 * Implements the file helpers on POSIX calls. Every open goes through OpenRegular. It looks at the
 * path first, opens it non-blocking and close-on-exec, and keeps the descriptor only when fstat
 * shows a regular file. With links refused, the owner must also be one TrustedOwner accepts. Each
 * failure goes through Fail or FailErrno, which leave a reason naming the file in thread-local
 * state for LastFileError. Replacements are written to a temporary beside the target and then
 * renamed or linked into place; appends are a single O_APPEND write.
 */
#include "platform/core/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/core/ownership.h"

namespace platform {
namespace {

// Kept per thread so that one thread's failure never overwrites a reason another thread is about
// to read; tLastMissing lets ReadRegularFile tell a missing file from a refused one.
thread_local std::string tLastError;
thread_local bool tLastMissing = false;

// Always returns false so callers can return it directly, and it clears the missing flag, which
// FailErrno sets again after calling it.
bool Fail(const std::string& path, const std::string& reason) {
  tLastError = "\"" + path + "\" " + reason;
  tLastMissing = false;
  return false;
}

bool FailErrno(const std::string& path, const char* doing, int error) {
  // ENOTDIR means a part of the path is not a folder, so the file cannot exist there either.
  if (error == ENOENT || error == ENOTDIR) {
    Fail(path, "does not exist");
    tLastMissing = true;
    return false;
  }
  // O_NOFOLLOW makes open fail with ELOOP on a link in the last part, and a non-blocking open for
  // writing of a FIFO with no reader fails with ENXIO.
  if (error == ELOOP) return Fail(path, "is a link; the program does not follow links to its files");
  if (error == ENXIO) return Fail(path, "is a FIFO, not a regular file");
  return Fail(path, std::string(doing) + ": " + std::strerror(error));
}

// What a non-regular file is, for the reason in a message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a regular file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISLNK(mode)) return "is a link; the program does not follow links to its files";
  return "is not a regular file";
}

FileSignature SignatureOf(const struct stat& st) {
  FileSignature sig;
  sig.exists = true;
  // One count in nanoseconds: 2 seconds and 5 nanoseconds give 2000000005, so two writes within
  // the same second still differ.
  sig.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  sig.size = static_cast<int64_t>(st.st_size);
  sig.inode = static_cast<uint64_t>(st.st_ino);
  return sig;
}

int LinkFlag(Links links) { return links == Links::Refuse ? O_NOFOLLOW : 0; }

// Opens path with flags, never blocking and (unless links are followed) not
// through a link, and keeps the descriptor only for a regular file.
int OpenRegular(const std::string& path, int flags, Links links, mode_t mode = 0) {
  if (path.empty()) {
    Fail(path, "is no file name");
    return -1;
  }
  // A device or a FIFO is not even opened (an open can have effects of its
  // own); the check after the open covers a file swapped in between.
  struct stat before{};
  // With Links::Follow, the file a link leads to is examined. When the lookup fails, for example
  // for a file about to be created, the open decides.
  const int looked = links == Links::Refuse ? ::lstat(path.c_str(), &before) : ::stat(path.c_str(), &before);
  if (looked == 0 && !S_ISREG(before.st_mode)) {
    Fail(path, KindOf(before.st_mode));
    return -1;
  }
  int fd;
  do {
    // O_NONBLOCK keeps a FIFO swapped in after the check from blocking the open; O_CLOEXEC keeps
    // the descriptor out of programs started later.
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | LinkFlag(links), mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    FailErrno(path, "cannot be opened", errno);
    return -1;
  }
  struct stat st{};
  // fstat on the descriptor judges the file actually opened, whatever the path names by now.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Fail(path, KindOf(st.st_mode));
    ::close(fd);
    return -1;
  }
  // A program file another user put there (a planted database) is not used.
  if (links == Links::Refuse && !TrustedOwner(st.st_uid)) {
    Fail(path, "belongs to another user (uid " + std::to_string(st.st_uid) + ")");
    ::close(fd);
    return -1;
  }
  return fd;
}

// Loops over short writes and EINTR; any other error returns false and leaves errno for the caller
// to report.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// A success leaves the reason unchanged, so it describes the last call only when that call failed.
std::string LastFileError() { return tLastError; }

FileSignature GetFileSignature(const std::string& path) {
  struct stat st{};
  // Uses lstat, so a link reads as absent; the empty signature has exists false and differs from
  // every real one.
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FileSignature{};
  return SignatureOf(st);
}

bool FileExists(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

int64_t FileSizeOf(const std::string& path, Links links) {
  struct stat st{};
  if (path.empty()) return 0;
  const int looked = links == Links::Refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
  return looked == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st{};
  // Looks at the write bits of owner, group and others; a link is examined itself, not its target.
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

int FileAge(const std::string& path) {
  struct stat st{};
  // Unlike the other queries, stat follows a link here.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  struct tm t{};
  time_t seconds = st.st_mtim.tv_sec;
  // The packed year counts from 1980, so an earlier file cannot be packed and gives -1.
  if (!::localtime_r(&seconds, &t) || t.tm_year < 80) return -1;
  // The date fills the high 16 bits: years since 1980 in bits 9 to 15, the month in bits 5 to 8
  // and the day in bits 0 to 4.
  uint32_t date = static_cast<uint32_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
  // Seconds are halved to fit five bits: 13:45:30 packs as (13 << 11) | (45 << 5) | 15 = 28079.
  uint32_t time = static_cast<uint32_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
  return static_cast<int>((date << 16) | time);
}

ReadResult ReadRegularFile(const std::string& path, std::string& bytes, Links links, size_t maxBytes,
                           FileSignature* signature) {
  // Both outputs are cleared first, so every failure leaves bytes empty and the signature absent.
  bytes.clear();
  if (signature) *signature = FileSignature{};
  const int fd = OpenRegular(path, O_RDONLY, links);
  // Only a missing file, or a missing folder on the way, reads as Missing; every other failure of
  // the open is Refused.
  if (fd < 0) return tLastMissing ? ReadResult::Missing : ReadResult::Refused;
  struct stat st{};
  // The signature comes from the open descriptor, so it names the file the bytes are read from
  // even if the path is replaced meanwhile. No space is reserved for a file above the cap.
  if (::fstat(fd, &st) == 0) {
    if (signature) *signature = SignatureOf(st);
    if (st.st_size > 0 && (maxBytes == 0 || static_cast<size_t>(st.st_size) <= maxBytes))
      bytes.reserve(static_cast<size_t>(st.st_size));
  }
  char buffer[65536];
  ReadResult result = ReadResult::Ok;
  for (;;) {
    size_t want = sizeof buffer;
    // One byte beyond the cap tells a file that is too large.
    if (maxBytes > 0) want = std::min(want, maxBytes + 1 - bytes.size());
    ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(path, "cannot be read", errno);
      result = ReadResult::Refused;
      break;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (maxBytes > 0 && bytes.size() > maxBytes) {
      Fail(path, "is larger than " + std::to_string(maxBytes) + " bytes");
      result = ReadResult::TooLarge;
      break;
    }
  }
  ::close(fd);
  // The partial bytes of a failed or oversized read are never handed back.
  if (result != ReadResult::Ok) bytes.clear();
  return result;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  return ReadRegularFile(path, bytes, Links::Refuse) == ReadResult::Ok;
}

// Opens only to test and closes again at once; the reason has the same form as LastFileError.
std::string RegularFileProblem(const std::string& path, Links links) {
  const int fd = OpenRegular(path, O_RDONLY, links);
  if (fd < 0) return tLastError;
  ::close(fd);
  return "";
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes, FileSignature* written) {
  mode_t mode = 0600;
  struct stat st{};
  // lstat, so a link at path is refused through KindOf instead of being followed.
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Fail(path, KindOf(st.st_mode));
    // The user took the write permission away: the file stays as it is.
    if ((st.st_mode & S_IWUSR) == 0) return Fail(path, "is read-only; it is not changed");
    // The new file keeps every permission bit of the old one, including the set-id and sticky
    // bits.
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return FailErrno(path, "cannot be examined", errno);
  }

  std::string pattern = path + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // The temporary sits in the same folder, so the rename stays on one file system, where it
  // replaces path in a single step.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);  // created 0600
  if (fd < 0) return FailErrno(path, "cannot be written", errno);
  int error = 0;
  struct stat done{};
  // The mode is set and the data made durable before the rename, so after a crash path never names
  // a file with the wrong mode or unwritten bytes. The fstat reads the inode that path names once
  // it is renamed.
  if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 ||
      (written && ::fstat(fd, &done) != 0))
    error = errno;
  // A close error counts only when nothing failed before it, so the first cause is the one
  // reported.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(name.data(), path.c_str()) != 0) error = errno;
  // On any failure the temporary is removed and the old file stays in place.
  if (error != 0) {
    ::unlink(name.data());
    return FailErrno(path, "cannot be written", error);
  }
  if (written) *written = SignatureOf(done);
  // Make the rename itself durable.
  int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder is best effort: when the folder cannot be opened, the call still succeeds.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void RemoveStaleTemporaries(const std::string& path, int maxAgeSeconds) {
  const std::string folder = DirectoryOf(path);
  // For "/d/store.db" the folder is "/d/" and the prefix is "store.db.tmp", so only names of 18
  // characters that start with it match.
  const std::string prefix = path.substr(folder.size()) + ".tmp";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    // mkostemp's names: the prefix and six characters.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string full = folder + name;
    struct stat st{};
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A younger temporary may still belong to a writer at work and is left alone.
    if (now - st.st_mtim.tv_sec > maxAgeSeconds) ::unlink(full.c_str());
  }
  ::closedir(dir);
}

namespace {

bool WriteOnce(const std::string& path, const std::string& bytes, bool truncate) {
  // A missing file is created with mode 0600; links are refused, and only a regular file whose
  // owner TrustedOwner accepts is written.
  int fd = OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, Links::Refuse, 0600);
  if (fd < 0) return false;
  // Emptied only once it is known to be a regular file of the program's own.
  if (truncate && ::ftruncate(fd, 0) != 0) {
    FailErrno(path, "cannot be emptied", errno);
    ::close(fd);
    return false;
  }
  // One write call: O_APPEND places it whole at the end, so lines of several
  // processes never interleave within a line.
  ssize_t n;
  do {
    n = ::write(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  // A short write is finished with WriteAll; the call succeeds only when all bytes are written and
  // the close succeeds too.
  bool ok = n == static_cast<ssize_t>(bytes.size());
  if (ok == false && n > 0) ok = WriteAll(fd, bytes.data() + n, bytes.size() - static_cast<size_t>(n));
  if (!ok) FailErrno(path, "cannot be written", errno);
  return (::close(fd) == 0) && ok;
}

}  // namespace

bool AppendToFile(const std::string& path, const std::string& bytes) { return WriteOnce(path, bytes, false); }

bool TruncateAndWrite(const std::string& path, const std::string& bytes) { return WriteOnce(path, bytes, true); }

// The caller owns the descriptor: FileLock keeps it per thread and releases the flock by closing
// it.
int OpenLockFile(const std::string& path) { return OpenRegular(path, O_RDWR | O_CREAT, Links::Refuse, 0600); }

bool CopyFileOverwrite(const std::string& from, const std::string& to) {
  std::string bytes;
  // The whole source is read into memory first; an existing target keeps its own mode through
  // ReplaceFileAtomically.
  if (ReadRegularFile(from, bytes, Links::Follow) != ReadResult::Ok) return false;
  return ReplaceFileAtomically(to, bytes);
}

bool WriteNewFile(const std::string& prefix, const std::string& suffix, const std::string& bytes,
                  std::string* path) {
  std::string name = prefix + "XXXXXX" + suffix;
  // The suffix length tells mkostemps where the six X's sit: prefix "pic" and suffix ".png" give
  // "picXXXXXX.png" with a length of 4.
  const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);  // created 0600
  if (fd < 0) return FailErrno(name, "cannot be created", errno);
  int error = WriteAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // A failed write removes the partial file, and *path is set only on success.
  if (error != 0) {
    ::unlink(name.c_str());
    return FailErrno(name, "cannot be written", error);
  }
  *path = name;
  return true;
}

bool MakeFilePrivate(const std::string& path) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & 077) == 0) return true;
  // Keeps the owner's bits and the special bits: 0644 becomes 0600, and 0755 becomes 0700.
  return ::chmod(path.c_str(), st.st_mode & 07700) == 0;
}

bool CopyFileIfAbsent(const std::string& from, const std::string& to) {
  std::string bytes;
  // Nothing is copied when to already exists as a regular file or the source cannot be read whole.
  if (FileExists(to) || ReadRegularFile(from, bytes, Links::Follow) != ReadResult::Ok) return false;
  std::string pattern = to + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);  // created 0600
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  // link(2) refuses an existing target, where rename(2) would replace it.
  if (ok) ok = ::link(name.data(), to.c_str()) == 0;
  ::unlink(name.data());
  // The temporary name is removed either way; after a successful link, the data lives on under to.
  return ok;
}

bool RemoveFile(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

std::string PrivateFolderProblem(const std::string& dir) {
  struct stat st{};
  // stat follows a link, so a link to a folder is judged by the folder it leads to.
  if (dir.empty() || ::stat(dir.c_str(), &st) != 0) {
    FailErrno(dir, "cannot be examined", errno);
    return tLastError;
  }
  if (!S_ISDIR(st.st_mode)) return "\"" + dir + "\" is not a folder";
  // Only the effective user's own folder passes; a folder owned by any other uid is reported.
  if (st.st_uid != ::geteuid())
    return "\"" + dir + "\" belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  if (OthersMayWrite(st)) return OthersMayWriteReason(dir, st);
  return "";
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // A bare name lies in the working folder: "a.txt" gives "./", while "/a" gives "/".
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

std::string SuffixOf(const std::string& path) {
  // Without a '/', npos + 1 wraps to 0 and the whole path is the name; "x.tar.gz" gives "gz", and
  // ".profile" gives "profile".
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string AbsolutePath(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) full = std::string(cwd) + "/" + path;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= full.size()) {
    size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    const std::string part = full.substr(start, slash - start);
    // '..' drops the last kept part and is ignored at the root: "/a/./b//../c" gives "/a/c", and
    // "/../a" gives "/a".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string clean;
  for (const std::string& part : parts) clean += "/" + part;
  // When nothing is left, as for "/a/..", the result is the root.
  return clean.empty() ? "/" : clean;
}

bool IsDirectory(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsWritableDirectory(const std::string& path) {
  if (!IsDirectory(path)) return Fail(path, "is not a folder");
  // Creating an entry needs both write and search permission on the folder; access checks them for
  // the real user.
  if (::access(path.c_str(), W_OK | X_OK) != 0) return FailErrno(path, "cannot be written", errno);
  return true;
}

bool MakeDirectories(const std::string& path, unsigned mode) {
  std::string prefix;
  for (size_t i = 0; i < path.size(); ++i) {
    prefix += path[i];
    // mkdir runs on each prefix ending in '/' and on the whole path: "/a/b" tries "/a/" and then
    // "/a/b", while the bare root is skipped.
    if ((path[i] == '/' || i + 1 == path.size()) && prefix.size() > 1) {
      // EEXIST is expected for folders already there; a file in the way also gives EEXIST and is
      // caught by the final folder check.
      if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
        return FailErrno(prefix, "cannot be created", errno);
    }
  }
  return IsDirectory(path) || Fail(path, "is not a folder");
}

std::vector<FolderFile> RegularFilesIn(const std::string& folder) {
  std::vector<FolderFile> files;
  DIR* dir = ::opendir(folder.c_str());
  // An unreadable folder gives an empty list, with no reason recorded.
  if (!dir) return files;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st{};
    // stat follows links, so a link to a regular file is listed under its own name, while folders
    // and dangling links are skipped; the order is the one readdir returns.
    if (::stat((prefix + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    files.push_back(FolderFile{name, (st.st_mode & 0111) != 0});
  }
  ::closedir(dir);
  return files;
}

}  // namespace platform
