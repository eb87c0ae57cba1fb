#include "platform/core/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace platform {
namespace {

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

FileSignature GetFileSignature(const std::string& path) {
  FileSignature sig;
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return sig;
  sig.exists = true;
  sig.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  sig.size = static_cast<int64_t>(st.st_size);
  sig.inode = static_cast<uint64_t>(st.st_ino);
  return sig;
}

bool FileExists(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSizeOf(const std::string& path) {
  FileSignature sig = GetFileSignature(path);
  return sig.exists ? sig.size : 0;
}

int FileAge(const std::string& path) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  struct tm t{};
  time_t seconds = st.st_mtim.tv_sec;
  if (!::localtime_r(&seconds, &t) || t.tm_year < 80) return -1;
  uint32_t date = static_cast<uint32_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
  uint32_t time = static_cast<uint32_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
  return static_cast<int>((date << 16) | time);
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes, FileSignature* written) {
  mode_t mode = 0600;
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

  std::string pattern = path + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);  // created 0600
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  struct stat done{};
  if (ok && written) ok = ::fstat(fd, &done) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(name.data());
    return false;
  }
  if (written) {
    written->exists = true;
    written->mtimeNs = static_cast<int64_t>(done.st_mtim.tv_sec) * 1000000000LL + done.st_mtim.tv_nsec;
    written->size = static_cast<int64_t>(done.st_size);
    written->inode = static_cast<uint64_t>(done.st_ino);
  }
  // Make the rename itself durable.
  int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

namespace {

bool WriteOnce(const std::string& path, const std::string& bytes, int extraFlags) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | extraFlags, 0600);
  if (fd < 0) return false;
  // One write call: O_APPEND places it whole at the end, so lines of several
  // processes never interleave within a line.
  ssize_t n;
  do {
    n = ::write(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  bool ok = n == static_cast<ssize_t>(bytes.size());
  if (ok == false && n > 0) ok = WriteAll(fd, bytes.data() + n, bytes.size() - static_cast<size_t>(n));
  return (::close(fd) == 0) && ok;
}

}  // namespace

bool AppendToFile(const std::string& path, const std::string& bytes) { return WriteOnce(path, bytes, 0); }

bool TruncateAndWrite(const std::string& path, const std::string& bytes) {
  return WriteOnce(path, bytes, O_TRUNC);
}

bool CopyFileOverwrite(const std::string& from, const std::string& to) {
  std::string bytes;
  if (!FileExists(from) || !ReadWholeFile(from, bytes)) return false;
  return ReplaceFileAtomically(to, bytes);
}

bool MakeFilePrivate(const std::string& path) {
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & 077) == 0) return true;
  return ::chmod(path.c_str(), st.st_mode & 07700) == 0;
}

bool RemoveFile(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

}  // namespace platform
