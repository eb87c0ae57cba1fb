#pragma once
// The lock that every Outbox pass of every process holds while it runs. Only
// one pass runs at a time over the message store, so a record that a pass
// finds in msSending was left by a process that died in the middle of a send.
#include <string>

class OutboxPassLock {
 public:
  // Tries once, without waiting; Held() tells whether it was granted.
  explicit OutboxPassLock(const std::string& folder);
  ~OutboxPassLock();
  OutboxPassLock(const OutboxPassLock&) = delete;
  OutboxPassLock& operator=(const OutboxPassLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  // The lock file cannot be used at all (a directory, a link): no pass can
  // ever run, which is an error to report rather than a pass to wait for.
  // Error() then names the file and the reason.
  bool Unusable() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};
