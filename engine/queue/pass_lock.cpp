/*
 * Holds the cross-process locks of the Outbox pass as exclusive flock locks on files in the
 * application folder: one fixed file for the pass, and one per serial port, named from the device
 * so every spelling of a port shares a file. TryLock leaves error empty when another holder has
 * the lock, so callers can tell a busy lock (wait) from an unusable one (report). PassLockWait
 * bounds the waiting by time measured from the first failed try.
 */
#include "engine/queue/pass_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cerrno>
#include <cstring>

#include "common/settings.h"
#include "platform/core/file_util.h"
#include "platform/wait.h"

namespace {

// flock belongs to the open file: the kernel drops it when the process dies.
// The descriptor, or -1 with error set when the file cannot be used (and
// left empty when another holds the lock).
int TryLock(const std::string& path, std::string& error) {
  const int fd = platform::OpenLockFile(path);
  if (fd < 0) {
    error = platform::LastFileError();
    return -1;
  }
  // EWOULDBLOCK means another holder has the lock: error stays empty, so Held() is false but
  // Unusable() is not.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) error = "\"" + path + "\" cannot be locked: " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

void Unlock(int fd) {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

}  // namespace

OutboxPassLock::OutboxPassLock(const std::string& folder) { fd_ = TryLock(folder + "Outbox.pass.lock", error_); }

OutboxPassLock::~OutboxPassLock() { Unlock(fd_); }

SerialPortLock::SerialPortLock(const std::string& folder, const std::string& device) {
  fd_ = TryLock(folder + FileName(device), error_);
}

SerialPortLock::~SerialPortLock() { Unlock(fd_); }

std::string SerialPortLock::FileName(const std::string& device) {
  std::string path = device;
  // "Direct to COMn" is /dev/ttyS(n-1), as the serial link opens it.
  static const std::string kComPrefix = "Direct to COM";
  // Only one last digit counts: "Direct to COM1" becomes "/dev/ttyS0".
  if (path.rfind(kComPrefix, 0) == 0 && path.size() > kComPrefix.size() && path.back() >= '1' && path.back() <= '9')
    path = "/dev/ttyS" + std::string(1, static_cast<char>(path.back() - 1));
  std::error_code error;
  if (!path.empty() && path[0] == '/') {
    // Resolving links makes a link and its device one lock file; on error the path is kept as
    // written.
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    if (!error) path = real.string();
  }
  std::string name = "SerialPort";
  // For example, "/dev/ttyS0" gives "SerialPort_dev_ttyS0.lock".
  for (const char c : path) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + ".lock";
}

PassLockWait::PassLockWait() : boundMs_(std::max(0, SettingInt("PassLockWaitMs", kDefaultBoundMs))) {}

bool PassLockWait::KeepWaiting() {
  const int64_t now = platform::MonotonicMs();
  // With a 60000 ms bound, finds return true until 60 s after the first.
  if (since_ < 0) since_ = now;
  return now - since_ < boundMs_;
}

std::string PassLockWait::Reason() const {
  // 60000 reads "60 s"; 1500 reads "1500 ms".
  const std::string bound =
      boundMs_ % 1000 == 0 ? std::to_string(boundMs_ / 1000) + " s" : std::to_string(boundMs_) + " ms";
  return "Gave up after " + bound +
         " waiting for another run's send or a phone synchronisation to end: the messages stay queued in "
         "the Outbox";
}
