#pragma once
// A Hayes modem on the pseudo-terminal: it answers "AT" command lines with
// "OK" and a dial ("ATD...") with a configured result word. After
// "CONNECT" every byte belongs to the centre behind it, which frames and
// answers the stream itself.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/pty_simulator.h"

namespace peers {

class DialupModem : public PeerHandler {
 public:
  // dialResult: "CONNECT 9600", "BUSY", "NO CARRIER", ... ; empty: no answer.
  DialupModem(std::shared_ptr<PeerHandler> centre, std::string dialResult = "CONNECT 9600");

  size_t NextUnit(const std::string& pending) override;
  void OnUnit(const std::string& unit, PeerReply& reply) override;

  // The numbers dialled, as the modem received them after "ATDT".
  std::vector<std::string> Dialled() const;
  // Command lines received before the connection (without CR).
  std::vector<std::string> Commands() const;
  bool Connected() const;

 private:
  std::shared_ptr<PeerHandler> centre_;
  std::string dialResult_;
  mutable std::mutex mutex_;
  bool connected_ = false;
  std::vector<std::string> dialled_;
  std::vector<std::string> commands_;
};

}  // namespace peers
