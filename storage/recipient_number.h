#pragma once
// The number of a "[SMS:" number "]" recipient. It is cleaned before anything
// else: blanks, hyphens, dots and brackets go, digits and one leading "+"
// stay, and the trunk prefix "(0)" written after a country code goes. A number is
// never cut: one that an address cannot hold is refused, so a long number
// never reaches another recipient.
#include <cstddef>
#include <string>

// Digits an address holds (GSM 03.40: ten octets of semi-octets).
inline constexpr size_t kMaxRecipientDigits = 20;

// The text between "[SMS:" (any case) and the following "]" when recipient
// has that form; false for a name.
bool NumberOfRecipient(const std::string& recipient, std::string& text);

// Cleans a number ("+49 (0) 151 2345 6789" -> "+4915123456789", "+1 415-555-2671"
// -> "+14155552671"). In a number that begins with "+" or "00", a 0 that
// opens the bracket right after the country code is the trunk prefix and
// goes ("(0)", "(0151)"), except where the country's numbers begin with a
// 0 of their own (Italy, San Marino, the Vatican). False, with the reason,
// when anything but blanks, hyphens, dots, brackets, digits and a leading
// "+" is in it, when it holds no digit, or more digits than an address holds.
bool CleanRecipientNumber(const std::string& text, std::string& number, std::string& reason);

// The one check of a number typed, pasted or imported for the address book,
// whose field holds TAddressBook::kNumberSize characters: control characters
// (a pasted tab) go, then stored receives the number as written when it fits
// the field, else its cleaned form. False,
// with the reason, when CleanRecipientNumber refuses it or even the cleaned
// form does not fit: a number is never cut to fit.
bool AddressBookNumber(const std::string& text, std::string& stored, std::string& reason);
