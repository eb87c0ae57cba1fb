#pragma once
// A UCP (EMI) SMS centre behind a dial-up modem, for tests of the UCP
// sender. It reads the stream on its own terms: everything outside STX..ETX
// is kept as loose bytes; each frame is checked (STX, ETX, length,
// checksum, header, field count of operations 01 and 51) and answered with
// a positive or a negative result, or not at all.
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/pty_simulator.h"

namespace peers {

struct UcpParsedFrame {
  bool valid = false;
  std::string error;           // why it is not valid
  std::string errorCode;       // the EMI error code a centre answers with
  std::string trn, kind, operation;  // kind "O" or "R"
  std::vector<std::string> fields;   // the operation's fields, checksum not included
};

// Parses one frame from STX through ETX.
UcpParsedFrame ParseUcpFrame(const std::string& frame);
// A field of a parsed operation 01 or 51 by its protocol name ("AdC", "XSer").
std::string UcpField(const UcpParsedFrame& frame, const std::string& name);

// A result frame: positive "A" (op 01: SM; op 5x: MVP and SM) or
// negative "N" with an error code and the centre's text (SM).
std::string UcpResultFrame(const std::string& trn, const std::string& operation, bool positive,
                           const std::string& errorCode = "", const std::string& text = "");
// STX, the text, its checksum and ETX, whatever the text holds: frames as a
// faulty line or centre sends them (LEN as the text gives it).
std::string UcpRawFrame(const std::string& checkedText, const std::string& checksum = "");

class UcpCentre : public PeerHandler {
 public:
  enum class Answer { kAck, kNack, kSilent, kScripted };
  explicit UcpCentre(Answer answer) : answer_(answer) {}
  // Answers every frame with these bytes, exactly.
  explicit UcpCentre(std::string replyBytes) : answer_(Answer::kScripted), script_(std::move(replyBytes)) {}

  size_t NextUnit(const std::string& pending) override;
  void OnUnit(const std::string& unit, PeerReply& reply) override;

  std::vector<UcpParsedFrame> Frames() const;
  std::vector<std::string> RawFrames() const;
  // Bytes that arrived outside any frame (line ends, the closing EOT).
  std::string Loose() const;

 private:
  Answer answer_;
  std::string script_;
  mutable std::mutex mutex_;
  std::vector<UcpParsedFrame> frames_;
  std::vector<std::string> raw_;
  std::string loose_;
};

}  // namespace peers
