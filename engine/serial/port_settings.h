#pragma once
// The serial settings text of a line: "9600,N,8,1" (speed, parity, data
// bits, stop bits), the speed alone ("9600"), or "baud=9600 parity=N data=8
// stop=1" (any of the four keys, each once, in any order); what is not
// given keeps its default 9600, N, 8, 1.
// One pure parser for the service dialog's check, the dial-up centres and
// the phone sender.
#include <cstdint>
#include <optional>
#include <string>

struct PortSettings {
  int32_t baud = 9600;       // 0 leaves the port's speed as it is
  char parity = 'N';         // N, E, O, M or S; 0 leaves the port's parity as it is
  int dataBits = 8;          // 5 to 8; another count leaves the port's own
  int stopBitsTimesTwo = 2;  // 2 (one), 3 (one and a half) or 4 (two)
};

enum class PortSettingsReading {
  // Only a text a line can be opened with: either form, every value in
  // range; blanks around the values are ignored, parity letters and key
  // names compare without case. What the service dialog stores.
  kStrict,
  // Every text, as the dial-up centres open their line. A text the strict
  // reading takes is read as the dialog read it; any other is split at its
  // commas, a missing part reading as the rest of the text (the delimiter
  // rule of the text helpers): the speed a decimal number with its fraction
  // cut off (0 when it starts with none), the parity upper case (left as the
  // port has it unless one of the five letters), the bit counts whole
  // numbers taken as a byte (0 when none).
  kLenient,
  // As kLenient, but a speed, data-bit or stop-bit part that is no number
  // (blanks inside it dropped), a speed above 4,000,000 or a bit count that
  // is no whole number from 0 to 255 refuses the text: the phone sender says
  // so before its port opens.
  kLenientNumbers,
};

// The settings of the text; nothing when the reading refuses it (kLenient
// refuses nothing).
std::optional<PortSettings> ParsePortSettings(const std::string& text,
                                              PortSettingsReading reading = PortSettingsReading::kStrict);

// The parity letter a port takes: 'N', 'E', 'O', 'M' or 'S' for exactly
// those one-letter texts, 0 for anything else, which leaves the port's parity
// as it is.
char ParityCode(const std::string& parity);
