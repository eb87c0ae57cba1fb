#include "engine/queue/pass_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/settings.h"
#include "platform/core/file_util.h"
#include "platform/wait.h"

OutboxPassLock::OutboxPassLock(const std::string& folder) {
  // flock belongs to the open file: the kernel drops it when the process dies.
  const std::string path = folder + "Outbox.pass.lock";
  const int fd = platform::OpenLockFile(path);
  if (fd < 0) {
    error_ = platform::LastFileError();
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) error_ = "\"" + path + "\" cannot be locked: " + std::strerror(errno);
    ::close(fd);
    return;
  }
  fd_ = fd;
}

OutboxPassLock::~OutboxPassLock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

PassLockWait::PassLockWait() : boundMs_(std::max(0, SettingInt("PassLockWaitMs", kDefaultBoundMs))) {}

bool PassLockWait::KeepWaiting() {
  const int64_t now = platform::MonotonicMs();
  if (since_ < 0) since_ = now;
  return now - since_ < boundMs_;
}

std::string PassLockWait::Reason() const {
  const std::string bound =
      boundMs_ % 1000 == 0 ? std::to_string(boundMs_ / 1000) + " s" : std::to_string(boundMs_) + " ms";
  return "Gave up after " + bound +
         " waiting for another run's send or a phone synchronisation to end: the messages stay queued in "
         "the Outbox";
}
