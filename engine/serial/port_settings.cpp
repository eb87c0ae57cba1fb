#include "engine/serial/port_settings.h"

#include <cctype>
#include <vector>

namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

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
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

bool ReadBaud(const std::string& text, PortSettings& s) {
  long value = 0;
  if (!ReadNumber(text, 1, 4000000, value)) return false;
  s.baud = static_cast<int32_t>(value);
  return true;
}

bool ReadParity(const std::string& text, PortSettings& s) {
  const std::string p = Upper(text);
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
  if (parts.size() != 4 || !ReadBaud(Trim(parts[0]), s) || !ReadParity(Trim(parts[1]), s) ||
      !ReadDataBits(Trim(parts[2]), s) || !ReadStopBits(Trim(parts[3]), s))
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
    const std::string key = Upper(word.substr(0, eq));
    const std::string value = word.substr(eq + 1);
    static const char* const kKeys[] = {"BAUD", "PARITY", "DATA", "STOP"};
    int index = -1;
    for (int i = 0; i < 4; ++i)
      if (key == kKeys[i]) index = i;
    if (index < 0 || seen[index]) return std::nullopt;
    seen[index] = true;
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

}  // namespace

std::optional<PortSettings> ParsePortSettings(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.find('=') != std::string::npos) return ParseKeyForm(trimmed);
  return ParseCommaForm(trimmed);
}
