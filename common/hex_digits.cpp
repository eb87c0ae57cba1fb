/*
 * Checks and upper-cases hex-digit texts using HexDigit.
 */
#include "common/hex_digits.h"

bool IsHexOctets(std::string_view text, HexCase accepted) {
  // An odd count, such as "ABC", fails before any digit is read.
  if (text.size() % 2 != 0) return false;
  for (char c : text) {
    if (HexDigit(c) < 0) return false;
    if (accepted == HexCase::kUpper && c >= 'a' && c <= 'f') return false;
  }
  return true;
}

std::string UpperCaseHex(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
