#include "storage/recipient_number.h"

#include "common/text_helpers.h"
#include "storage/records.h"

bool NumberOfRecipient(const std::string& recipient, std::string& text) {
  if (UpperText(LeftText(recipient, 5)) != "[SMS:") return false;
  text = TextBefore(recipient.substr(5), "]");
  return true;
}

namespace {

// Blanks, hyphens and dots group the digits as people copy numbers.
bool IsSeparator(char c) { return c == ' ' || c == '-' || c == '.'; }

// Countries whose numbers keep their leading 0 after the country code (Italy,
// San Marino, the Vatican): there it is part of the number, no trunk prefix.
bool KeepsLeadingZero(const std::string& countryCode) {
  return countryCode == "39" || countryCode == "378" || countryCode == "379";
}

}  // namespace

bool CleanRecipientNumber(const std::string& text, std::string& number, std::string& reason) {
  number.clear();
  size_t digits = 0;
  // In an international number ("+" or "00" first) a bracket right after the
  // country code holds the trunk prefix written for callers at home:
  // "+44 (0) 7700 900123" is dialled from abroad as +447700900123.
  bool bracketSeen = false, trunkZeroMayFollow = false;
  for (char c : text) {
    if (IsSeparator(c)) continue;
    if (c == ')') {
      trunkZeroMayFollow = false;
      continue;
    }
    if (c == '(') {
      if (!bracketSeen) {
        const size_t prefix = number.rfind('+', 0) == 0 ? 1 : number.rfind("00", 0) == 0 ? 2 : 0;
        const std::string countryCode = prefix ? number.substr(prefix) : "";
        trunkZeroMayFollow = !countryCode.empty() && countryCode.size() <= 3 && !KeepsLeadingZero(countryCode);
      }
      bracketSeen = true;
      continue;
    }
    if (c == '+' && number.empty()) {
      number += c;
      continue;
    }
    if (c < '0' || c > '9') {
      reason = "The number \"" + text +
               "\" may hold only digits, blanks, hyphens, dots, brackets and a leading \"+\"";
      number.clear();
      return false;
    }
    if (trunkZeroMayFollow) {
      trunkZeroMayFollow = false;
      if (c == '0') continue;
    }
    number += c;
    ++digits;
  }
  if (digits == 0) {
    reason = "The number \"" + text + "\" holds no digits";
    number.clear();
    return false;
  }
  if (digits > kMaxRecipientDigits) {
    reason = "The number \"" + text + "\" has " + std::to_string(digits) + " digits; an address holds at most " +
             std::to_string(kMaxRecipientDigits);
    number.clear();
    return false;
  }
  return true;
}

bool AddressBookNumber(const std::string& written, std::string& stored, std::string& reason) {
  stored.clear();
  // A tab or line end pasted or imported with a number is no part of it.
  std::string text;
  for (char c : written)
    if (static_cast<unsigned char>(c) >= 32 && c != 127) text += c;
  std::string cleaned;
  if (!CleanRecipientNumber(text, cleaned, reason)) return false;
  const size_t room = TAddressBook::kNumberSize;
  if (cleaned.size() > room) {
    reason = "The number \"" + text + "\" is longer than the " + std::to_string(room) +
             " characters the address book holds";
    return false;
  }
  stored = text.size() <= room ? text : cleaned;
  return true;
}
