#pragma once
// The byte transport of the serial link: opens a device path with
// QSerialPort, moves bytes in and out, discards buffers. It knows nothing of
// commands or replies. Settings a device refuses (a pseudo-terminal refuses
// parity, 7 data bits and the modem-control lines) come back as warnings;
// only a device that cannot be opened fails the open. After a resource error
// (the device vanished) the port closes itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QSerialPort;

struct SerialSettings {
  int32_t baud = 9600;
  char parity = 0;  // 'N', 'E', 'O', 'M', 'S'; 0 leaves the parity as it is
  int dataBits = 8;
  int stopBits = 1;
  bool rtsCts = true;
};

class SerialTransport {
 public:
  // Received bytes the port holds until they are taken: a device that floods
  // the line costs no more memory than a captured reply may hold; the rest
  // waits on the device's side.
  static constexpr int64_t kMostHeldBytes = 512 * 1024;

  SerialTransport();
  ~SerialTransport();
  SerialTransport(const SerialTransport&) = delete;
  SerialTransport& operator=(const SerialTransport&) = delete;

  // False with the reason in *error when the device cannot be opened;
  // refused settings are appended to *warnings.
  bool Open(const std::string& path, const SerialSettings& settings, std::string* error,
            std::vector<std::string>* warnings);
  void Close();
  bool IsOpen() const;
  // The reason the port closed itself, empty otherwise; cleared by Open.
  const std::string& LostReason() const { return lostReason_; }

  // Queues the bytes and pushes them out; false when the port is not open.
  bool Write(const std::string& bytes);
  // Everything received so far and not yet taken; never blocks.
  std::string TakeInput();
  // Blocks up to ms for input to arrive (returns at once when some waits).
  void WaitForInput(int ms);
  // Discards the input the kernel and the port hold; output already written
  // still goes out.
  void Discard();

 private:
  void CheckLost();

  std::unique_ptr<QSerialPort> port_;
  std::string lostReason_;
};
