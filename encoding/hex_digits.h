#pragma once
// Hex digit helpers shared inside encoding/. Only "0"-"9" and upper-case
// "A"-"F" are digits; anything else reads as 0, as the phones' hex is upper case.
#include <string>

namespace hexdigits {

inline int Value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

inline constexpr char kDigits[] = "0123456789ABCDEF";

inline void AppendByte(std::string& hex, unsigned char byte) {
  hex.push_back(kDigits[byte >> 4]);
  hex.push_back(kDigits[byte & 0x0F]);
}

}  // namespace hexdigits
