#pragma once
// A GSM phone in PDU mode on the pseudo-terminal, as the tests script it:
// echo on or off, the character sets "AT+CSCS" accepts and the list it
// gives, the ">" prompt, the PDU read up to Ctrl-Z, the reply after it,
// errors, silence, and replies split across writes.
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/peers/pty_simulator.h"

namespace peers {

struct PhoneScript {
  bool echo = false;
  std::set<std::string> acceptedSets = {"GSM", "8859-1", "IRA", "PCCP437", "PCDN", "UCS2"};
  // The answer to "AT+CSCS=?"; "" means silence.
  std::string setList = "+CSCS: (\"GSM\",\"IRA\",\"UCS2\")\r\n\r\nOK";
  // Final answers; "" means silence.
  std::string atReply = "OK";
  std::string cmgfReply = "OK";
  std::string cmmsReply = "OK";
  bool prompt = true;  // "> " after "AT+CMGS="
  std::string submitReply = "+CMGS: 17\r\n\r\nOK";
  // Each answer in two writes with a short pause between them.
  bool splitWrites = false;
};

class GsmPhone : public PeerHandler {
 public:
  explicit GsmPhone(PhoneScript script) : script_(std::move(script)) {}

  size_t NextUnit(const std::string& pending) override;
  void OnUnit(const std::string& unit, PeerReply& reply) override;

  // Command lines received (without CR), the PDUs received after the prompt
  // (hex, without Ctrl-Z) and the counts announced with "AT+CMGS=".
  std::vector<std::string> Commands() const;
  std::vector<std::string> Pdus() const;
  std::vector<int> AnnouncedOctets() const;

 private:
  void Answer(const std::string& text, PeerReply& reply) const;

  PhoneScript script_;
  bool readingPdu_ = false;
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
  std::vector<std::string> pdus_;
  std::vector<int> announced_;
};

}  // namespace peers
