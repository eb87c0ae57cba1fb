/*
 * Acts as a modem peer that splits its input into CR-ended command lines until a dial connects,
 * then hands each unit to the centre behind it for framing and answering. Plain AT lines get OK. A
 * dial records the number and sends the configured result. Only a result that starts with CONNECT
 * switches it to the centre. The command and dial lists and the connection flag are kept under one
 * mutex, so a test can read them while the peer runs.
 */
#include "tests/peers/dialup_modem.h"

#include <cctype>

namespace peers {

DialupModem::DialupModem(std::shared_ptr<PeerHandler> centre, std::string dialResult)
    : centre_(std::move(centre)), dialResult_(std::move(dialResult)) {}

size_t DialupModem::NextUnit(const std::string& pending) {
  bool connected;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    connected = connected_;
  }
  if (connected) return centre_->NextUnit(pending);
  return PeerHandler::NextUnit(pending);  // command lines end with CR
}

void DialupModem::OnUnit(const std::string& unit, PeerReply& reply) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (connected_) {
    // The centre answers without the modem's lock held; the lock only guards the flag and the
    // lists.
    lock.unlock();
    centre_->OnUnit(unit, reply);
    return;
  }
  std::string line;
  for (char c : unit)
    if (c != '\r' && c != '\n') line += c;
  if (line.empty()) return;
  commands_.push_back(line);
  std::string upper;
  for (char c : line) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.rfind("ATD", 0) == 0) {
    // "ATDT" / "ATDP" / "ATD": the number follows the dial modifier.
    size_t at = 3;
    if (upper.size() > 3 && (upper[3] == 'T' || upper[3] == 'P')) at = 4;
    dialled_.push_back(line.substr(at));
    // With an empty result the dial is recorded but gets no answer, and the modem stays
    // unconnected.
    if (dialResult_.empty()) return;
    reply.Send("\r\n" + dialResult_ + "\r\n");
    connected_ = dialResult_.rfind("CONNECT", 0) == 0;
    return;
  }
  // Lines that do not start with AT are recorded but get no answer.
  if (upper.rfind("AT", 0) == 0) reply.Send("\r\nOK\r\n");
}

std::vector<std::string> DialupModem::Dialled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dialled_;
}

std::vector<std::string> DialupModem::Commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

bool DialupModem::Connected() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connected_;
}

}  // namespace peers
