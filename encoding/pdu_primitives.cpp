// Bit texts, hex texts and GSM 03.38 septet packing.
#include <algorithm>

#include "encoding/hex_digits.h"
#include "encoding/pdu.h"

namespace {

// Complete octets of a hex text; a lone trailing digit is no octet.
int OctetAt(const std::string& hex, std::size_t index) {
  return hexdigits::Value(hex[2 * index]) << 4 | hexdigits::Value(hex[2 * index + 1]);
}

}  // namespace

std::string DecToBin(long long value, int width) {
  if (width <= 0) return "";
  std::string bits(static_cast<std::size_t>(width), '0');
  if (value < 0) return bits;
  for (int k = width - 1; k >= 0; --k) {
    if (k >= 63) continue;  // no long long reaches 2^63
    long long weight = 1LL << k;
    if (value / weight > 0) bits[static_cast<std::size_t>(width - 1 - k)] = '1';
    value %= weight;
  }
  return bits;
}

std::string BinToHex(const std::string& bits) {
  std::string hex;
  hex.reserve(bits.size() / 4);
  for (std::size_t i = 0; i + 4 <= bits.size(); i += 4) {
    int digit = (bits[i] == '1') << 3 | (bits[i + 1] == '1') << 2 | (bits[i + 2] == '1') << 1 | (bits[i + 3] == '1');
    hex.push_back(hexdigits::kDigits[digit]);
  }
  return hex;
}

std::string Unpack7Bit(const std::string& hex, int septets) {
  if (septets <= 0) return "";
  const std::size_t octets = hex.size() / 2;
  std::string codes(static_cast<std::size_t>(septets), '\0');
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::size_t bit = 7 * i;
    const std::size_t index = bit / 8;
    const unsigned shift = bit % 8;
    const bool needsNext = shift > 1;  // the septet spills into the next octet
    if (index >= octets || (needsNext && index + 1 >= octets)) continue;
    unsigned value = static_cast<unsigned>(OctetAt(hex, index)) >> shift;
    if (needsNext) value |= static_cast<unsigned>(OctetAt(hex, index + 1)) << (8 - shift);
    codes[i] = static_cast<char>(value & 0x7F);
  }
  return codes;
}

std::string Pack7Bit(const std::string& gsmCodes) {
  std::string hex;
  hex.reserve(gsmCodes.size() * 2);
  unsigned accumulator = 0;
  unsigned pending = 0;  // bits held in the accumulator
  for (unsigned char c : gsmCodes) {
    accumulator |= static_cast<unsigned>(c & 0x7F) << pending;
    pending += 7;
    while (pending >= 8) {
      hexdigits::AppendByte(hex, static_cast<unsigned char>(accumulator & 0xFF));
      accumulator >>= 8;
      pending -= 8;
    }
  }
  if (pending > 0) hexdigits::AppendByte(hex, static_cast<unsigned char>(accumulator & 0xFF));
  return hex;
}

std::string HexToBytes(const std::string& hex, int count) {
  if (count <= 0) return "";
  std::string bytes(static_cast<std::size_t>(count), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = 2 * i;
    if (at >= hex.size()) break;
    if (at + 1 < hex.size())
      bytes[i] = static_cast<char>(OctetAt(hex, i));
    else
      bytes[i] = static_cast<char>(hexdigits::Value(hex[at]));
  }
  return bytes;
}

std::string UCS2HexToText(const std::string& hex) {
  std::string text;
  text.reserve(hex.size() / 4 + 1);
  for (std::size_t at = 0; at < hex.size(); at += 4) {
    int high = at + 2 < hex.size() ? hexdigits::Value(hex[at + 2]) : 0;
    int low = at + 3 < hex.size() ? hexdigits::Value(hex[at + 3]) : 0;
    text.push_back(static_cast<char>(high << 4 | low));
  }
  return text;
}

std::string TextToUCS2Hex(const std::string& bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 4);
  for (unsigned char c : bytes) {
    hex += "00";
    hexdigits::AppendByte(hex, c);
  }
  return hex;
}

std::string TextToHex(const std::string& bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) hexdigits::AppendByte(hex, c);
  return hex;
}

std::string TextToOctetHex(const std::string& bytes) { return TextToHex(bytes); }
