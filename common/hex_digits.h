#pragma once
// Hex texts: two digits an octet, high digit first, written upper case. Every
// octet-to-hex write and every hex-digit check of the program goes through
// here.
#include <string>
#include <string_view>

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of one digit "0"-"9", "a"-"f" or "A"-"F"; -1 for anything else.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of one digit as the PDU codecs read the phones' upper-case hex:
// only "0"-"9" and "A"-"F" are digits, anything else reads as 0.
inline int UpperHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Writes the low eight bits of octet as two digits at out; returns the
// position after them.
inline char* WriteHexOctet(char* out, unsigned octet) {
  *out++ = kHexDigits[octet >> 4 & 0x0F];
  *out++ = kHexDigits[octet & 0x0F];
  return out;
}

inline void AppendHexOctet(std::string& hex, unsigned octet) {
  char digits[2];
  WriteHexOctet(digits, octet);
  hex.append(digits, 2);
}

// The low eight bits of value as two digits ("0B", "FF").
inline std::string HexOctet(unsigned value) {
  std::string hex;
  AppendHexOctet(hex, value);
  return hex;
}

// True when the text is whole octets of hex digits: an even count of
// "0"-"9", "A"-"F" and, unless only upper case is accepted, "a"-"f" (the
// empty text too).
enum class HexCase { kEither, kUpper };
bool IsHexOctets(std::string_view text, HexCase accepted = HexCase::kEither);
// The text with "a"-"f" written upper case; every other character stays.
std::string UpperCaseHex(std::string text);
