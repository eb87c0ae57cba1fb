#pragma once
// The serial settings text of a line: "9600,N,8,1" (speed, parity, data
// bits, stop bits) or "baud=9600 parity=N data=8 stop=1" (any of the four
// keys, each once, in any order; the others keep their defaults 9600, N, 8, 1).
// A pure parser: the dial-up centres' port text is checked with it before it
// is stored.
#include <cstdint>
#include <optional>
#include <string>

struct PortSettings {
  int32_t baud = 9600;
  char parity = 'N';    // N, E, O, M or S
  int dataBits = 8;     // 5 to 8
  int stopBitsTimesTwo = 2;  // 2 (one), 3 (one and a half) or 4 (two)
};

// The settings, or nothing when the text is not one of the two forms or a
// value is out of range. Blanks around the values are ignored; parity and
// key names compare without case.
std::optional<PortSettings> ParsePortSettings(const std::string& text);
