#include "platform/core/file_lock.h"

#include "platform/core/file_util.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace platform {
namespace {

struct HeldLock {
  int fd = -1;
  int depth = 0;
};

// Per thread: each thread holds its own open file description, so flock
// excludes other threads as well as other processes, while a nested lock of
// the same thread on the same path is only counted.
thread_local std::map<std::string, HeldLock> tHeld;

}  // namespace

FileLock::FileLock(const std::string& path) : lockPath_(path + ".lock") {
  auto it = tHeld.find(lockPath_);
  if (it != tHeld.end()) {
    ++it->second.depth;
    held_ = true;
    return;
  }
  // A lock that cannot be opened (a link, a directory) is not held: the
  // caller reports it instead of waiting or writing without the lock.
  int fd = OpenLockFile(lockPath_);
  if (fd < 0) return;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return;
  }
  tHeld[lockPath_] = HeldLock{fd, 1};
  held_ = true;
}

FileLock::~FileLock() {
  if (!held_) return;
  auto it = tHeld.find(lockPath_);
  if (it == tHeld.end()) return;
  if (--it->second.depth > 0) return;
  // Closing the descriptor releases the lock. The sidecar stays: removing it
  // would let two processes lock two different files of the same name.
  ::close(it->second.fd);
  tHeld.erase(it);
}

}  // namespace platform
