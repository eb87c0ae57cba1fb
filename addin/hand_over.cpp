/*
 * Provides the text helpers behind a send, plus PlanSend, which decides in a fixed order whether a
 * send may start. First the program must exist. Then the text, with its line breaks turned into
 * blanks and cut to the character limit, must not be blank and must not name a file. Only then is
 * the argument vector built. Character counting walks UTF-8 sequences and counts UTF-16 units.
 */
#include "addin/hand_over.h"

#include "platform/core/message_file_rule.h"
#include "platform/core/text_lines.h"

namespace dorvane {

namespace {

// Length in bytes of the UTF-8 sequence starting at text[i] and the UTF-16
// units it counts for (a stray byte counts as one character of one byte).
void NextCharacter(const std::string& text, size_t i, size_t& bytes, size_t& units) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // Example: a lead byte 0xE2 has top bits 1110, giving three bytes; a lead 0xF0 gives four bytes
  // and, below, two units; any other lead of 0x80 or above counts as one byte.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  // A sequence cut short by the end of the text, or with a following byte not of the form
  // 10xxxxxx, falls back to one byte, so every walk advances by at least one byte.
  if (i + length > text.size()) length = 1;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 1;
  bytes = length;
  units = length == 4 ? 2 : 1;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    // Only the text is upper-cased, so the prefix must be given in upper case; bytes outside a to
    // z compare unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string ReplaceLineBreaks(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

std::string CleanPhoneNumber(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string FirstCharacters(const std::string& utf8, size_t count) {
  size_t i = 0, units = 0;
  while (i < utf8.size()) {
    size_t bytes = 0, u = 0;
    NextCharacter(utf8, i, bytes, u);
    // A four-byte character needing two units is left out whole when only one unit remains: with
    // count 1 and a text starting with such a character, the result is empty.
    if (units + u > count) break;
    units += u;
    i += bytes;
  }
  return utf8.substr(0, i);
}

size_t CharacterCount(const std::string& utf8) {
  size_t i = 0, units = 0;
  while (i < utf8.size()) {
    size_t bytes = 0, u = 0;
    NextCharacter(utf8, i, bytes, u);
    units += u;
    i += bytes;
  }
  return units;
}

std::string CleanRecipient(const std::string& recipient) {
  const std::string trimmed = platform::TrimLowBytes(recipient);
  if (StartsWithNoCase(trimmed, "[SMS:")) return platform::TrimLowBytes(CleanPhoneNumber(trimmed));
  return trimmed;
}

std::string ExtractDirectory(const std::string& path) {
  for (size_t i = path.size(); i-- > 0;) {
    if (path[i] == '\\' || path[i] == '/') return path.substr(0, i);
    if (path[i] == ':') return path.substr(0, i + 1);
  }
  return "";
}

SendPlan PlanSend(const std::string& programPath, const std::string& message, const std::string& recipient,
                  bool flash, const std::function<bool(const std::string&)>& fileExists,
                  const std::function<bool(const std::string&)>& pathExists) {
  SendPlan plan;
  if (programPath.empty() || !fileExists(programPath)) {
    plan.refusal = kNotInstalled;
    return plan;
  }
  const std::string text = FirstCharacters(ReplaceLineBreaks(message), kMaxMessageCharacters);
  // Blanks alone are nothing to send: the program would refuse them too.
  if (platform::TrimmedMessageText(text).empty()) {
    plan.refusal = kEmptyMessage;
    return plan;
  }
  if (platform::MessageNamesTextFile(text, pathExists)) {
    plan.refusal = kMessageNamesFile;
    return plan;
  }
  plan.arguments = {programPath, flash ? "SMSF" : "SMST", CleanRecipient(recipient), text};
  return plan;
}

std::string DisplayCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i) line += (i ? " " : "") + arguments[i];
  return line;
}

}  // namespace dorvane
