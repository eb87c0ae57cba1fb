#pragma once
// A TAP (IXO) paging centre behind a dial-up modem, for tests of the TAP
// sender: "ID=" after the k-th carriage return, the login ESC "PG1"
// password CR answered with ACK, NAK or nothing, then blocks STX pager CR
// message CR ETX checksum CR, each checked the 7-bit way and answered with
// ACK, NAK, "NOT OK" or nothing. It records what it received.
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/pty_simulator.h"

namespace peers {

// The TAP checksum of the bytes from STX through ETX: each byte's low seven
// bits summed, the low twelve bits of the sum as three characters '0' + nibble.
std::string TapCentreChecksum(const std::string& stxThroughEtx);

struct TapBlockSeen {
  std::string raw;       // STX .. checksum CR
  std::string pager, message, checksum;
  bool checksumOk = false;
};

class TapCentre : public PeerHandler {
 public:
  enum class Login { kAck, kNak, kSilent };
  enum class Block { kAck, kNak, kNotOk, kSilent };
  struct Script {
    int idOnWakeUp = 1;  // "ID=" answers this wake-up and every later one; 0 never
    Login login = Login::kAck;
    Block block = Block::kAck;
  };
  explicit TapCentre(Script script) : script_(script) {}

  size_t NextUnit(const std::string& pending) override;
  void OnUnit(const std::string& unit, PeerReply& reply) override;

  int WakeUps() const;
  std::vector<std::string> Logins() const;  // each login line without CR
  std::vector<TapBlockSeen> Blocks() const;

 private:
  Script script_;
  mutable std::mutex mutex_;
  int wakeUps_ = 0;
  std::vector<std::string> logins_;
  std::vector<TapBlockSeen> blocks_;
};

}  // namespace peers
