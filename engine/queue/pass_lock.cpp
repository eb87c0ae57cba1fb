#include "engine/queue/pass_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/file_util.h"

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
