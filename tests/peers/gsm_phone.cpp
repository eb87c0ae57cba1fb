/*
 * Plays a scripted GSM modem for tests. OnUnit takes each unit framed from the peer's input,
 * records it and answers according to the PhoneScript. Stored-message and phone-book commands go
 * to PhoneMemory. After AT+CMGS= sets readingPdu_, NextUnit frames the next unit up to Ctrl-Z or
 * Esc instead of as a command line. Answer adds CR LF framing, delay and split writes, and writes
 * the reply's last line into the newest transcript entry; the recorded lists sit under mutex_, and
 * the accessors return copies of them.
 */
#include "tests/peers/gsm_phone.h"

#include <chrono>
#include <cstdlib>

namespace peers {

namespace {
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const char kCtrlZ = '\x1A';
const char kEsc = '\x1B';

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

size_t GsmPhone::NextUnit(const std::string& pending) {
  // Outside PDU mode the base class decides where a command unit ends.
  if (!readingPdu_) return PeerHandler::NextUnit(pending);
  const size_t end = pending.find_first_of(std::string{kCtrlZ, kEsc});
  // 0 means no complete PDU yet; otherwise the unit includes its terminating Ctrl-Z or Esc, which
  // OnUnit checks to tell a sent PDU from an abandoned one.
  return end == std::string::npos ? 0 : end + 1;
}

void GsmPhone::Answer(const std::string& text, PeerReply& reply) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!transcript_.empty()) {
      const size_t lastLine = text.rfind('\n');
      // Only the text after the last LF is kept, so "+CMGS: 17\r\n\r\nOK" records "OK"; this also
      // replaces the ">" set for AT+CMGS once the submit reply comes.
      transcript_.back().result = lastLine == std::string::npos ? text : text.substr(lastLine + 1);
    }
  }
  if (text.empty()) return;  // a silent phone
  if (script_.answerDelayMs > 0) reply.Pause(script_.answerDelayMs);
  const std::string framed = "\r\n" + text + "\r\n";
  if (!script_.splitWrites) {
    reply.Send(framed);
    return;
  }
  // With an odd length the extra character goes into the second write.
  const size_t half = framed.size() / 2;
  reply.Send(framed.substr(0, half));
  reply.Pause(30);
  reply.Send(framed.substr(half));
}

void GsmPhone::OnUnit(const std::string& unit, PeerReply& reply) {
  if (script_.echo) reply.Send(unit);
  if (readingPdu_) {
    readingPdu_ = false;
    if (unit.back() == kEsc) return;  // the sender gave up
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The PDU is stored without its Ctrl-Z.
      pdus_.push_back(unit.substr(0, unit.size() - 1));
      pduTimes_.push_back(NowMs());
    }
    for (const std::string& line : script_.unsolicitedBeforeSubmitReply) reply.Send("\r\n" + line + "\r\n");
    Answer(script_.submitReply, reply);
    return;
  }
  // Drops the unit's final character, the line terminator left on it by the framing.
  const std::string line = unit.substr(0, unit.size() - 1);
  if (line.empty()) return;  // the CR after Ctrl-Z
  {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(line);
    commandTimes_.push_back(NowMs());
    transcript_.push_back({line, ""});
  }
  std::string stored;
  if (line == "AT") {
    Answer(script_.atReply, reply);
  } else if (line == "AT+CSCS=?") {
    Answer(script_.setList, reply);
  } else if (StartsWith(line, "AT+CSCS=\"")) {
    // Strips the 9-character prefix and the closing quote: AT+CSCS="UCS2" (14 characters) gives
    // substr(9, 4), "UCS2"; a line of 9 characters gives an empty name.
    const std::string name = line.substr(9, line.size() >= 10 ? line.size() - 10 : 0);
    const bool accepted = script_.acceptedSets.count(name) > 0;
    if (accepted) characterSet_ = name;
    if (accepted) memory_->SelectCharacterSet(name);
    Answer(accepted ? "OK" : "ERROR", reply);
  } else if (StartsWith(line, "AT+CMGF=")) {
    Answer(script_.cmgfReply, reply);
  } else if (StartsWith(line, "AT+CMMS=")) {
    Answer(script_.cmmsReply, reply);
  } else if (StartsWith(line, "AT+CMGS=")) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // atoi reads the leading digits after "AT+CMGS=", 0 when there are none; the count is
      // recorded even when the prompt is refused.
      announced_.push_back(std::atoi(line.c_str() + 8));
    }
    if (!script_.prompt) return Answer("ERROR", reply);
    // The next unit will be framed and handled as the PDU.
    readingPdu_ = true;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      transcript_.back().result.assign(1, '>');
    }
    if (script_.answerDelayMs > 0) reply.Pause(script_.answerDelayMs);
    reply.Send("\r\n> ");
  } else if (memory_->Answer(line, characterSet_ == "UCS2", &stored)) {
    Answer(stored, reply);
  } else {
    Answer("OK", reply);
  }
}

std::vector<std::string> GsmPhone::Commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

std::vector<std::string> GsmPhone::Pdus() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pdus_;
}

std::vector<PhoneExchange> GsmPhone::Transcript() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return transcript_;
}

std::vector<int64_t> GsmPhone::CommandTimesMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commandTimes_;
}

std::vector<int64_t> GsmPhone::PduTimesMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pduTimes_;
}

std::vector<int> GsmPhone::AnnouncedOctets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return announced_;
}

}  // namespace peers
