// Bit texts, hex texts and GSM 03.38 septet packing.
#include <algorithm>

#include "common/hex_digits.h"
#include "encoding/pdu.h"
#include "encoding/pdu_internal.h"

namespace {

// Complete octets of a hex text; a lone trailing digit is no octet.
// A digit that is not one reads as 0.
inline int DigitAt(std::string_view hex, std::size_t at) {
  // Lower-case a to f are not in the table either, so they too read as 0.
  const signed char value = kUpperHexValues[static_cast<unsigned char>(hex[at])];
  return value < 0 ? 0 : value;
}

inline int OctetAt(std::string_view hex, std::size_t index) {
  // High digit at 2 * index, low digit after it: "3F" at index 0 gives 3 << 4 | 15 = 63. The
  // caller keeps 2 * index + 1 inside the text.
  return DigitAt(hex, 2 * index) << 4 | DigitAt(hex, 2 * index + 1);
}

}  // namespace

// Width characters, most significant bit first: DecToBin(5, 4) gives "0101". A negative value
// gives all zeros.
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

// Four bits make one digit and a trailing group of fewer than four is dropped: "10110" gives
// kHexDigits[11] alone.
std::string BinToHex(const std::string& bits) {
  std::string hex;
  hex.reserve(bits.size() / 4);
  for (std::size_t i = 0; i + 4 <= bits.size(); i += 4) {
    int digit = (bits[i] == '1') << 3 | (bits[i + 1] == '1') << 2 | (bits[i + 2] == '1') << 1 | (bits[i + 3] == '1');
    hex.push_back(kHexDigits[digit]);
  }
  return hex;
}

std::string Unpack7Bit(const std::string& hex, int septets) { return Unpack7BitView(hex, septets); }

std::string Unpack7BitView(std::string_view hex, int septets) {
  if (septets <= 0) return "";
  std::string codes(static_cast<std::size_t>(septets), '\0');
  // Septet i ends in octet (7i + 6) / 8; one whose octets are not all there
  // stays 00, as do all after it.
  const std::size_t octets = hex.size() / 2;
  const std::size_t whole = std::min(codes.size(), octets * 8 / 7);
  char* out = codes.data();
  unsigned accumulator = 0, held = 0;
  std::size_t next = 0;
  // Bits are taken low first, and a new octet is loaded only when fewer than 7 are held. "C834"
  // gives 0xC8 & 0x7F = 0x48, then 1 | 0x34 << 1 = 0x69, the codes of "Hi".
  for (std::size_t i = 0; i < whole; ++i) {
    if (held < 7) {
      accumulator |= static_cast<unsigned>(OctetAt(hex, next++)) << held;
      held += 8;
    }
    out[i] = static_cast<char>(accumulator & 0x7F);
    accumulator >>= 7;
    held -= 7;
  }
  return codes;
}

std::string Pack7Bit(const std::string& gsmCodes) {
  const std::size_t n = gsmCodes.size();
  // Eight septets fill seven octets, so n septets need n - n / 8 octets: 8 codes give 14 digits, 2
  // codes give 4.
  std::string hex(2 * (n - n / 8), '0');
  char* out = hex.data();
  unsigned accumulator = 0;
  unsigned pending = 0;  // bits held in the accumulator
  for (unsigned char c : gsmCodes) {
    // "Hi" packs as 0x48, then 0x69 << 7 to give 0x34C8; C8 is written with 6 bits left, and 34 is
    // written last.
    accumulator |= static_cast<unsigned>(c & 0x7F) << pending;
    pending += 7;
    if (pending >= 8) {
      out = WriteHexOctet(out, accumulator);
      accumulator >>= 8;
      pending -= 8;
    }
  }
  // The last partial octet is padded with zero bits above the ones held.
  if (pending > 0) WriteHexOctet(out, accumulator);
  return hex;
}

std::string HexToBytes(const std::string& hex, int count) { return HexToBytesView(hex, count); }

// Bytes past the end of the text stay 0. A lone trailing digit fills its byte through
// UpperHexValue by itself rather than as a high half.
std::string HexToBytesView(std::string_view hex, int count) {
  if (count <= 0) return "";
  std::string bytes(static_cast<std::size_t>(count), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t at = 2 * i;
    if (at >= hex.size()) break;
    if (at + 1 < hex.size())
      bytes[i] = static_cast<char>(OctetAt(hex, i));
    else
      bytes[i] = static_cast<char>(UpperHexValue(hex[at]));
  }
  return bytes;
}

std::string UCS2HexToText(const std::string& hex) {
  std::string text;
  text.reserve(hex.size() / 4 + 1);
  // Only the low octet of each four-digit unit is kept: "0041" gives 'A'. Digits missing at the
  // end read as 0.
  for (std::size_t at = 0; at < hex.size(); at += 4) {
    int high = at + 2 < hex.size() ? UpperHexValue(hex[at + 2]) : 0;
    int low = at + 3 < hex.size() ? UpperHexValue(hex[at + 3]) : 0;
    text.push_back(static_cast<char>(high << 4 | low));
  }
  return text;
}

std::string TextToUCS2Hex(const std::string& bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 4);
  // Each byte becomes the unit 00xx: 'A' gives "0041".
  for (unsigned char c : bytes) {
    hex += "00";
    AppendHexOctet(hex, c);
  }
  return hex;
}

std::string TextToHex(const std::string& bytes) {
  // The buffer is sized at two digits a byte, and WriteHexOctet fills it in place.
  std::string hex(2 * bytes.size(), '0');
  char* out = hex.data();
  for (unsigned char c : bytes) out = WriteHexOctet(out, c);
  return hex;
}

std::string TextToOctetHex(const std::string& bytes) { return TextToHex(bytes); }
