#pragma once
// Byte texts written as hex in test tables (blanks allowed for reading).
#include <string>

inline std::string Bytes(const std::string& spacedHex) {
  std::string bytes;
  int high = -1;
  for (char c : spacedHex) {
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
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

inline std::string ToHex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  return hex;
}
