#include "engine/queue/pass_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

OutboxPassLock::OutboxPassLock(const std::string& folder) {
  // flock belongs to the open file: the kernel drops it when the process dies.
  const int fd = ::open((folder + "Outbox.pass.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
