#pragma once
// Byte texts written as hex in test tables (blanks allowed for reading).
// Bytes are written back as hex with TextToHex.
#include <string>

#include "common/hex_digits.h"
#include "encoding/pdu.h"

inline std::string Bytes(const std::string& spacedHex) {
  std::string bytes;
  int high = -1;
  for (char c : spacedHex) {
    const int v = HexDigit(c);
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      bytes.push_back(static_cast<char>(high << 4 | v));
      high = -1;
    }
  }
  return bytes;
}

inline std::string Hex(const std::string& spacedHex) {
  std::string hex;
  for (char c : spacedHex)
    if (c != ' ') hex.push_back(c);
  return hex;
}
