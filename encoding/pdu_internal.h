#pragma once
// Views of the PDU primitives for the decoder, which reads inside one text.
#include <array>
#include <string>
#include <string_view>

// The value of each byte as an upper-case hex digit, -1 for any other byte:
// the decoder's hot loops look digits up here rather than compare ranges.
inline constexpr std::array<signed char, 256> kUpperHexValues = [] {
  std::array<signed char, 256> values{};
  for (auto& v : values) v = -1;
  for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'A' + 10);
  return values;
}();

// Only "0"-"9" and "A"-"F", in pairs.
inline bool IsUpperHexOctets(std::string_view text) {
  if (text.size() % 2 != 0) return false;
  signed char all = 0;
  for (char c : text) all |= kUpperHexValues[static_cast<unsigned char>(c)];
  return all >= 0;
}

std::string Unpack7BitView(std::string_view hex, int septets);
std::string HexToBytesView(std::string_view hex, int count);
