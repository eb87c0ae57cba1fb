#pragma once
// A GSM phone in PDU mode on the pseudo-terminal, as the tests script it:
// echo on or off, the character sets "AT+CSCS" accepts and the list it
// gives, the ">" prompt, the PDU read up to Ctrl-Z, the reply after it
// (acceptance, "+CMS ERROR: n", junk, nothing, after unsolicited lines),
// errors, silence, late answers, and replies split across writes; the messages and phone
// books it holds (tests/peers/phone_memory.h).
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/peers/phone_memory.h"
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
  // A slow phone: every answer (the prompt too) comes this long after its command.
  int answerDelayMs = 0;
  // Lines the phone sends on its own right before its answer to the PDU
  // (unsolicited codes such as +CUSD or +CMTI), each framed as a line.
  std::vector<std::string> unsolicitedBeforeSubmitReply = {};
  // Stored messages and phone books.
  PhoneMemoryScript memory{};
};

// One command and the last line of the phone's answer to it ("" for none).
struct PhoneExchange {
  std::string command;
  std::string result;
  bool operator==(const PhoneExchange&) const = default;
};

class GsmPhone : public PeerHandler {
 public:
  explicit GsmPhone(PhoneScript script)
      : script_(std::move(script)), memory_(std::make_unique<PhoneMemory>(script_.memory)) {}

  size_t NextUnit(const std::string& pending) override;
  void OnUnit(const std::string& unit, PeerReply& reply) override;

  // Command lines received (without CR), the PDUs received after the prompt
  // (hex, without Ctrl-Z) and the counts announced with "AT+CMGS=".
  std::vector<std::string> Commands() const;
  std::vector<std::string> Pdus() const;
  std::vector<int> AnnouncedOctets() const;
  // When each command line and each PDU arrived (steady clock, ms), in the
  // order of Commands() and Pdus().
  std::vector<int64_t> CommandTimesMs() const;
  std::vector<int64_t> PduTimesMs() const;
  // Every command with the last line of its answer, in order.
  std::vector<PhoneExchange> Transcript() const;
  // The messages and phone books as they are now.
  const PhoneMemory& Memory() const { return *memory_; }

 private:
  void Answer(const std::string& text, PeerReply& reply);

  PhoneScript script_;
  std::unique_ptr<PhoneMemory> memory_;
  std::string characterSet_ = "GSM";
  bool readingPdu_ = false;
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
  std::vector<std::string> pdus_;
  std::vector<int> announced_;
  std::vector<int64_t> commandTimes_;
  std::vector<int64_t> pduTimes_;
  std::vector<PhoneExchange> transcript_;
};

}  // namespace peers
