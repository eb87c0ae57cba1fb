/*
 * Reads a serial port settings text into PortSettings. Every reading first tries the strict forms.
 * A text holding '=' is read only as space-separated key=value words, with BAUD, PARITY, DATA and
 * STOP in any case, each at most once and the rest at their defaults. Any other text is read as a
 * speed alone or as speed,parity,data,stop. When that fails, kStrict gives nothing, kLenient gives
 * a value that cannot fail, and kLenientNumbers gives one whose speed, data and stop parts must be
 * numbers. Stop bits are kept doubled so that 1.5 fits an integer.
 */
#include "engine/serial/port_settings.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/text_helpers.h"
#include "platform/core/text_lines.h"

namespace {

// There is always at least one part: an empty text gives one empty part, and adjacent separators
// give empty parts between them.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// A whole decimal number within [low, high].
bool ReadNumber(const std::string& text, long low, long high, long& value) {
  // A limit of nine digits keeps the value inside a 32-bit long, so the range check sees the true
  // number.
  if (!IsDecimalDigits(text) || text.size() > 9) return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return value >= low && value <= high;
}

bool ReadBaud(const std::string& text, PortSettings& s) {
  long value = 0;
  if (!ReadNumber(text, 1, 4000000, value)) return false;
  s.baud = static_cast<int32_t>(value);
  return true;
}

bool ReadParity(const std::string& text, PortSettings& s) {
  const std::string p = UpperText(text);
  if (p.size() != 1 || std::string("NEOMS").find(p[0]) == std::string::npos) return false;
  s.parity = p[0];
  return true;
}

bool ReadDataBits(const std::string& text, PortSettings& s) {
  long value = 0;
  if (!ReadNumber(text, 5, 8, value)) return false;
  s.dataBits = static_cast<int>(value);
  return true;
}

// Only the exact texts 1, 1.5 and 2 are accepted; "1.0" is refused.
bool ReadStopBits(const std::string& text, PortSettings& s) {
  if (text == "1") s.stopBitsTimesTwo = 2;
  else if (text == "1.5") s.stopBitsTimesTwo = 3;
  else if (text == "2") s.stopBitsTimesTwo = 4;
  else return false;
  return true;
}

std::optional<PortSettings> ParseCommaForm(const std::string& text) {
  const std::vector<std::string> parts = Split(text, ',');
  PortSettings s;
  using platform::TrimBlanks;
  // A speed alone, as "baud=9600": the other three keep their defaults.
  if (parts.size() == 1) return ReadBaud(TrimBlanks(parts[0]), s) ? std::optional<PortSettings>(s) : std::nullopt;
  // A count other than one or four fails, as does the first part that does not read, so "9600,N,8"
  // gives nothing.
  if (parts.size() != 4 || !ReadBaud(TrimBlanks(parts[0]), s) || !ReadParity(TrimBlanks(parts[1]), s) ||
      !ReadDataBits(TrimBlanks(parts[2]), s) || !ReadStopBits(TrimBlanks(parts[3]), s))
    return std::nullopt;
  return s;
}

std::optional<PortSettings> ParseKeyForm(const std::string& text) {
  PortSettings s;
  bool seen[4] = {};
  bool any = false;
  for (const std::string& word : Split(text, ' ')) {
    if (word.empty()) continue;
    const size_t eq = word.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string key = UpperText(word.substr(0, eq));
    const std::string value = word.substr(eq + 1);
    static const char* const kKeys[] = {"BAUD", "PARITY", "DATA", "STOP"};
    int index = -1;
    for (int i = 0; i < 4; ++i)
      if (key == kKeys[i]) index = i;
    // An unknown key or a repeated one, as in baud=1200 baud=2400, refuses the whole text.
    if (index < 0 || seen[index]) return std::nullopt;
    seen[index] = true;
    // Example: baud=19200 PARITY=e sets 19200 and 'E' and leaves the data and stop bits at their
    // defaults.
    const bool ok = index == 0   ? ReadBaud(value, s)
                    : index == 1 ? ReadParity(value, s)
                    : index == 2 ? ReadDataBits(value, s)
                                 : ReadStopBits(value, s);
    if (!ok) return std::nullopt;
    any = true;
  }
  if (!any) return std::nullopt;
  return s;
}

std::optional<PortSettings> ParseStrict(const std::string& text) {
  const std::string trimmed = platform::TrimBlanks(text);
  // The key form is used whenever '=' appears anywhere, with no fall back to the comma form.
  if (trimmed.find('=') != std::string::npos) return ParseKeyForm(trimmed);
  return ParseCommaForm(trimmed);
}

// The comma form's four parts as the delimiter rule of the text helpers
// reads them: a part that is missing repeats the one before it (the rest of
// the text), and the last part keeps every comma after it.
std::array<std::string, 4> DelimiterRuleParts(const std::string& text) {
  const std::vector<std::string> pieces = Split(text, ',');
  std::array<std::string, 4> parts;
  // Example: "9600,N" gives 9600, N, N, N, and "9600,N,8,1,x" gives 9600, N, 8 and "1,x". Split
  // always yields a first piece, so parts[i - 1] is never read at i = 0.
  for (size_t i = 0; i < parts.size(); ++i) parts[i] = i < pieces.size() ? pieces[i] : parts[i - 1];
  for (size_t i = parts.size(); i < pieces.size(); ++i) parts.back() += "," + pieces[i];
  return parts;
}

PortSettings ParseLenient(const std::string& text) {
  const auto parts = DelimiterRuleParts(text);
  PortSettings s;
  // strtod reads the leading number and ignores the rest; a speed that is not positive or does not
  // fit int32_t becomes 0.
  const double speed = std::strtod(parts[0].c_str(), nullptr);
  s.baud = speed > 0 && speed < 2147483647.0 ? static_cast<int32_t>(speed) : 0;
  // A parity that is not one letter of NEOMS after upper-casing becomes 0.
  s.parity = ParityCode(UpperText(parts[1]));
  s.dataBits = static_cast<uint8_t>(TextToInt(parts[2]));
  // Only a stop part read as 2 gives two stop bits (4); any other value gives one (2).
  s.stopBitsTimesTwo = static_cast<uint8_t>(TextToInt(parts[3])) == 2 ? 4 : 2;
  return s;
}

// A number part of the lenient reading with numbers: blanks anywhere are
// dropped, and what is left must be a finite decimal number as a whole.
std::optional<double> WholePartNumber(const std::string& part) {
  // Example: "9 600" becomes 9600, while "8a" is refused because strtod stops before the a.
  const std::string digits = RemoveChars(part, " ");
  if (digits.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsByteCount(std::optional<double> value) {
  return value && *value == std::trunc(*value) && *value >= 0 && *value <= 255;
}

std::optional<PortSettings> ParseLenientNumbers(const std::string& text) {
  const auto parts = DelimiterRuleParts(text);
  const std::optional<double> speed = WholePartNumber(parts[0]);
  const std::optional<double> dataBits = WholePartNumber(parts[2]);
  const std::optional<double> stopBits = WholePartNumber(parts[3]);
  // Example: "9 600,n,8,1" fails the strict reading on the blank inside the speed, then reads here
  // as 9600, 'N', 8 and one stop bit. A fractional speed such as 9600.5 passes the range check and
  // is truncated to 9600.
  if (!speed || *speed < 0 || *speed > 4.0e6 || !IsByteCount(dataBits) || !IsByteCount(stopBits))
    return std::nullopt;
  PortSettings s;
  s.baud = static_cast<int32_t>(*speed);
  s.parity = ParityCode(UpperText(parts[1]));
  s.dataBits = static_cast<int>(*dataBits);
  s.stopBitsTimesTwo = *stopBits == 2 ? 4 : 2;
  return s;
}

}  // namespace

std::optional<PortSettings> ParsePortSettings(const std::string& text, PortSettingsReading reading) {
  // The strict reading is tried for every mode, so a strict text reads the same whatever the mode.
  if (std::optional<PortSettings> settings = ParseStrict(text)) return settings;
  switch (reading) {
    case PortSettingsReading::kStrict:
      return std::nullopt;
    case PortSettingsReading::kLenient:
      return ParseLenient(text);
    case PortSettingsReading::kLenientNumbers:
      return ParseLenientNumbers(text);
  }
  return std::nullopt;
}

// The parity must already be upper case, as the callers here make it; an empty text or a
// lower-case letter gives 0.
char ParityCode(const std::string& parity) {
  return parity.size() == 1 && std::string("NEOMS").find(parity[0]) != std::string::npos ? parity[0]
                                                                                         : 0;
}
