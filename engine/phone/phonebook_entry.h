#pragma once
// Phone-book entries between the address book and the phone: how a listed
// entry becomes a name and a number for the address book, and how an
// address-book entry is written to the phone. Under the two-byte character
// sets (5 to 10) names and numbers travel as UCS2 hex through the configured
// set's own table, so a Cyrillic or Greek name survives both ways; under the
// one-byte sets as the set's own codes ("GSM": the default alphabet, one code
// an octet), through the table the sends use.
#include <string>

#include "engine/serial/at_reply.h"

struct ImportedPhoneBookEntry {
  std::string name;    // cleaned; empty when nothing usable was left
  std::string number;  // "+" in front of an international number, as the address book holds it
  std::string numberProblem;  // why the number cannot be stored (AddressBookNumber); "" when it can
  // The first letter of the name or number that the code page in force
  // cannot hold (the entry would be stored changed); 0 when there is none.
  char32_t unstorable = 0;
};

// A name as an address-book key: control characters, "[", "]" and "=" removed,
// blanks trimmed, at most 30 characters.
std::string CleanPhoneBookName(const std::string& name);

// A text as the phone book carries it, and back. A letter the set cannot
// carry is left out and named in *uncarried (when given and still 0).
std::string PhoneBookTextToPhone(const std::string& text, int characterSet, char32_t* uncarried = nullptr);
// A letter the code page cannot hold is left out and named in *unstorable
// (when given and still 0).
std::string PhoneBookTextFromPhone(const std::string& wire, int characterSet, char32_t* unstorable = nullptr);

// A listed entry for the address book: decoded, "+" put in front of a type
// 145 number that lacks it, the name cleaned and cut to its field, the
// number checked as every number the address book takes (never cut).
ImportedPhoneBookEntry ImportPhoneBookEntry(const ListedPhoneBookEntry& listed, int characterSet);

// The AT+CPBW command that writes an address-book entry to a location. A
// number starting "00" travels as "+" and the rest (type 145, as does any
// number with "+"; 129 otherwise). Double quotes and control characters
// never reach the phone. *uncarried (when given) receives the first letter
// the set cannot carry: such a command would write another name.
std::string PhoneBookWriteCommand(int location, const std::string& name, const std::string& number,
                                  int characterSet, char32_t* uncarried = nullptr);
