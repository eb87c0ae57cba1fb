/*
 * Plays a TAP paging centre as a PeerHandler. NextUnit frames STX blocks by their ETX, checksum
 * and CR, and frames every other unit by its first CR. OnUnit sorts each unit into a wake-up CR,
 * an ESC PG1 login, a block or an EOT, and answers as the Script chosen at construction says. What
 * it sees is recorded under mutex_, because OnUnit runs on the simulator's thread while the
 * accessors are called from the test's thread.
 */
#include "tests/peers/tap_centre.h"

namespace peers {
namespace {

constexpr char STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, NAK = 0x15, ESC = 0x1B, CR = 0x0D;

}  // namespace

std::string TapCentreChecksum(const std::string& block) {
  unsigned sum = 0;
  for (unsigned char c : block) sum += c & 0x7F;
  std::string out;
  // Only the nibbles at shifts 8, 4 and 0 are written, so bits above twelve are dropped. For
  // example, STX '1' ETX sums to 2+49+3 = 54 = 0x036 and gives "036"; a nibble above 9 comes out
  // as a character past '9', such as ':'.
  for (int shift = 8; shift >= 0; shift -= 4) out += static_cast<char>('0' + ((sum >> shift) & 0xF));
  return out;
}

size_t TapCentre::NextUnit(const std::string& pending) {
  if (!pending.empty() && pending[0] == STX) {
    // A block ends three checksum characters and a CR after its ETX.
    const size_t etx = pending.find(ETX);
    // Returning 0 keeps a partial block pending; the CRs inside the body must not end the unit, so
    // the default CR framing is not used for blocks.
    if (etx == std::string::npos || pending.size() < etx + 5) return 0;
    return etx + 5;
  }
  return PeerHandler::NextUnit(pending);
}

void TapCentre::OnUnit(const std::string& unit, PeerReply& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (unit == std::string(1, CR)) {
    ++wakeUps_;
    // With idOnWakeUp 2, the first CR gets no answer and the second and each later one get "ID=".
    if (script_.idOnWakeUp > 0 && wakeUps_ >= script_.idOnWakeUp) reply.Send("ID=");
    return;
  }
  if (unit.size() >= 4 && unit[0] == ESC && unit.compare(1, 3, "PG1") == 0) {
    logins_.push_back(unit.substr(0, unit.size() - 1));
    switch (script_.login) {
      case Login::kAck:
        reply.Send(std::string("110 1.8") + CR + ACK + CR + ESC + "[p" + CR);
        break;
      case Login::kNak:
        reply.Send(std::string(1, NAK) + CR);
        break;
      case Login::kSilent:
        break;
    }
    return;
  }
  if (!unit.empty() && unit[0] == STX) {
    TapBlockSeen b;
    b.raw = unit;
    const size_t etx = unit.find(ETX);
    // NextUnit hands over a unit starting with STX only once it holds an ETX, so etx is found
    // here.
    const std::string body = unit.substr(1, etx - 1);  // pager CR message CR
    const size_t cr = body.find(CR);
    // Pager and message are filled only when the body ends in CR and has a CR after the pager. For
    // example, body "123\rhi\r" gives pager "123" and message "hi"; otherwise they stay empty but
    // the block is still recorded and checked.
    if (cr != std::string::npos && !body.empty() && body.back() == CR) {
      b.pager = body.substr(0, cr);
      b.message = body.substr(cr + 1, body.size() - cr - 2);
    }
    b.checksum = unit.substr(etx + 1, 3);
    b.checksumOk = b.checksum == TapCentreChecksum(unit.substr(0, etx + 1));
    blocks_.push_back(b);
    // A bad checksum is answered with NAK whatever script_.block says.
    if (!b.checksumOk) {
      reply.Send(std::string(1, NAK) + CR);  // asks for the block again
      return;
    }
    switch (script_.block) {
      case Block::kAck:
        reply.Send(std::string("211 Page(s) Sent Successfully") + CR + ACK + CR);
        break;
      case Block::kNak:
        reply.Send(std::string(1, NAK) + CR);
        break;
      case Block::kNotOk:
        reply.Send(std::string("NOT OK") + CR);
        break;
      case Block::kSilent:
        break;
    }
    return;
  }
  if (!unit.empty() && unit[0] == EOT) {
    // Any unit that is none of the four kinds gets no answer.
    reply.Send(std::string("115 Logging off") + CR + ESC + EOT + CR);
  }
}

int TapCentre::WakeUps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wakeUps_;
}

std::vector<std::string> TapCentre::Logins() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return logins_;
}

std::vector<TapBlockSeen> TapCentre::Blocks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blocks_;
}

}  // namespace peers
