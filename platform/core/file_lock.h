#pragma once
// An exclusive flock(2) on the sidecar "<path>.lock" for one read-modify-write
// of <path>. Held from construction to destruction; blocks until granted.
// Locks nest within one process: a second FileLock on the same path in the
// same process does not deadlock (it is counted).
#include <string>

namespace platform {

class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // False when the sidecar could not be used (LastFileError tells why).
  bool Held() const { return held_; }

 private:
  std::string lockPath_;
  bool held_ = false;
};

}  // namespace platform
