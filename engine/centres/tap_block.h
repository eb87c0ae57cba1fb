#pragma once
// TAP (IXO) texts on the line to a paging centre. Pure functions.
#include <string>

namespace tap {
inline constexpr char kSTX = 0x02;
inline constexpr char kETX = 0x03;
inline constexpr char kEOT = 0x04;
inline constexpr char kACK = 0x06;
inline constexpr char kNAK = 0x15;
inline constexpr char kESC = 0x1B;
inline constexpr char kCR = 0x0D;
inline constexpr char kRS = 0x1E;
}  // namespace tap

// The three checksum characters of a block (STX through ETX): the sum of
// every byte masked to 7 bits, as the centre counts on its 7-bit line; its
// low 12 bits as three 4-bit groups plus '0', most significant first.
std::string TAPChecksum(const std::string& block);

// Whether a message goes on the 7-bit line as written: ASCII only.
bool TapCarries(const std::string& message);

// Control characters (below 32, and 127) become blanks.
std::string TapBlankControls(const std::string& text);
// The pager number as it goes on the line: control characters, blanks and
// parentheses removed; a "+" stays.
std::string TapPagerNumber(const std::string& number);

// ESC "PG1" password CR, without the CR (the exchange adds it).
std::string TapLogin(const std::string& password);
// STX pager CR message CR ETX and the checksum, without the final CR (the
// exchange adds it). Control characters of the message are blanked first.
std::string TapBlock(const std::string& pagerNumber, const std::string& message);

// The centre's answer to a login or a block, judged on the bytes that
// arrived since it went out, line by line (a line ends at CR or LF): a line
// that is ACK alone accepts; NAK, RS or ESC EOT alone, or "NOT OK", refuses.
// The centre's text lines and noise are passed over; an ACK byte inside a
// line accepts nothing.
enum class TapAnswer { kNone, kAccepted, kRefused };
TapAnswer FindTapAnswer(const std::string& received);
