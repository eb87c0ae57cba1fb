/*
 * Builds the texts a TAP exchange sends and reads the centre's reply to them. TapBlock wraps the
 * blanked message in STX and ETX and then appends TAPChecksum of that wrapped text. TapPagerNumber
 * also relies on TapBlankControls. FindTapAnswer is fed the growing receive buffer and decides on
 * complete lines only.
 */
#include "engine/centres/tap_block.h"

std::string TAPChecksum(const std::string& block) {
  unsigned sum = 0;
  // Bytes are masked before adding, so 0x82 counts as 2. Example: a sum of 427 (0x1AB) gives
  // "1:;", because the digits 10 and 11 become ':' and ';' as '0' plus the nibble.
  for (unsigned char c : block) sum += c & 0x7Fu;
  std::string out(3, '0');
  out[0] = static_cast<char>('0' + ((sum >> 8) & 0xFu));
  out[1] = static_cast<char>('0' + ((sum >> 4) & 0xFu));
  out[2] = static_cast<char>('0' + (sum & 0xFu));
  return out;
}

bool TapCarries(const std::string& message) {
  for (unsigned char c : message)
    if (c >= 0x80) return false;
  return true;
}

std::string TapBlankControls(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return out;
}

std::string TapPagerNumber(const std::string& number) {
  std::string out;
  for (char c : TapBlankControls(number))
    if (c != ' ' && c != '(' && c != ')') out += c;
  return out;
}

std::string TapLogin(const std::string& password) {
  return std::string(1, tap::kESC) + "PG1" + password;
}

std::string TapBlock(const std::string& pagerNumber, const std::string& message) {
  const std::string block = std::string(1, tap::kSTX) + pagerNumber + tap::kCR +
                            TapBlankControls(message) + tap::kCR + tap::kETX;
  return block + TAPChecksum(block);
}

TapAnswer FindTapAnswer(const std::string& received) {
  size_t start = 0;
  for (;;) {
    // A CR LF pair yields an empty line between the two ends; it matches nothing and is stepped
    // over.
    const size_t end = received.find_first_of("\r\n", start);
    if (end == std::string::npos) return TapAnswer::kNone;  // an unfinished line waits
    const std::string line = received.substr(start, end - start);
    // The first deciding line wins, so an ACK line that comes before a refusal line accepts.
    if (line == std::string(1, tap::kACK)) return TapAnswer::kAccepted;
    if (line == std::string(1, tap::kNAK) || line == std::string(1, tap::kRS) ||
        line == std::string{tap::kESC, tap::kEOT} || line == "NOT OK")
      return TapAnswer::kRefused;
    start = end + 1;
  }
}
