#include "storage/recipient_number.h"

#include "common/text_helpers.h"
#include "storage/records.h"

bool NumberOfRecipient(const std::string& recipient, std::string& text) {
  if (UpperText(LeftText(recipient, 5)) != "[SMS:") return false;
  text = TextBefore(recipient.substr(5), "]");
  return true;
}

bool CleanRecipientNumber(const std::string& text, std::string& number, std::string& reason) {
  number.clear();
  size_t digits = 0;
  for (char c : text) {
    if (c == ' ' || c == '(' || c == ')') continue;
    if (c == '+' && number.empty()) {
      number += c;
      continue;
    }
    if (c < '0' || c > '9') {
      reason = "The number \"" + text + "\" may hold only digits, blanks, brackets and a leading \"+\"";
      number.clear();
      return false;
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
