#pragma once
// The lock that every Outbox pass of every process holds while it runs. Only
// one pass runs at a time over the message store, so a record that a pass
// finds in msSending was left by a process that died in the middle of a send.
#include <cstdint>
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

// The lock on one serial port, held by whoever has the port in hand: an
// Outbox pass whose messages go out through that port, for the whole pass,
// and a phone synchronisation on it. A pass through a gateway takes none, so
// it never keeps the phone from being read. The port is named as the
// configuration names it ("Direct to COM1" and "/dev/ttyS0", or a link to a
// device and the device, are one port); the lock file lies in folder.
class SerialPortLock {
 public:
  // Tries once, without waiting.
  SerialPortLock(const std::string& folder, const std::string& device);
  ~SerialPortLock();
  SerialPortLock(const SerialPortLock&) = delete;
  SerialPortLock& operator=(const SerialPortLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  bool Unusable() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // The lock file's name for the device.
  static std::string FileName(const std::string& device);

 private:
  int fd_ = -1;
  std::string error_;
};

// A run that keeps finding the lock taken (another process's pass, or a
// phone synchronisation, which holds it while it talks to the phone) waits
// for it, but not for ever: at most the setting "PassLockWaitMs" (default
// kDefaultBoundMs), counted from its first find.
class PassLockWait {
 public:
  static constexpr int kDefaultBoundMs = 60000;

  PassLockWait();
  // One more find of a taken lock: true while the wait is within its bound.
  bool KeepWaiting();
  // The lock was had: a later wait starts afresh.
  void Reset() { since_ = -1; }
  // Why the run gave up waiting, for the log.
  std::string Reason() const;

 private:
  int64_t boundMs_;
  int64_t since_ = -1;
};
