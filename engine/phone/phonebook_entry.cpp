/*
 * Converts phone-book entries between address-book form and phone form. Small helpers drop
 * characters by a test and trim blanks. The two text converters pick UCS2 hex or the set's own
 * table by IsUCS2CharSet. Import and the write command build on them, and each converter records
 * only the first letter it lost, in a slot the caller can share.
 */
#include "engine/phone/phonebook_entry.h"

#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "encoding/pdu.h"
#include "storage/recipient_number.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/text_lines.h"
#include "storage/records.h"

namespace {

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

std::string WithoutChars(const std::string& text, bool (*drop)(unsigned char)) {
  std::string kept;
  for (char c : text)
    if (!drop(static_cast<unsigned char>(c))) kept += c;
  return kept;
}

std::string TrimmedBlanks(const std::string& text) {
  return platform::TrimEnds(text, [](unsigned char c) { return c == ' '; });
}

// What a key of the address book can never hold.
bool NotInName(unsigned char c) { return IsControl(c) || c == '[' || c == ']' || c == '='; }
// What never travels inside a quoted field of a command.
bool NotInField(unsigned char c) { return IsControl(c) || c == '"'; }

}  // namespace

std::string CleanPhoneBookName(const std::string& name) {
  // Trimmed before the cut and again after it, because the cut can end on a blank: "  Ann [x] "
  // becomes "Ann x".
  return TrimmedBlanks(LeftText(TrimmedBlanks(WithoutChars(name, NotInName)), TAddressBook::kNameSize));
}

std::string PhoneBookTextToPhone(const std::string& text, int characterSet, char32_t* uncarried) {
  if (IsUCS2CharSet(characterSet)) {
    int count = 0;
    return TextToHex(ConvertCharSet(text, true, characterSet, count));
  }
  PhoneText converted = TextToPhoneBook(text, characterSet, platform::AnsiCodePage());
  // A letter already recorded is kept, so only the first one lost in a run of calls is reported.
  if (uncarried && !*uncarried) *uncarried = converted.missing;
  return std::move(converted.bytes);
}

std::string PhoneBookTextFromPhone(const std::string& wire, int characterSet, char32_t* unstorable) {
  PhoneText text;
  if (IsUCS2CharSet(characterSet)) {
    // Each UCS2 character is four hex digits, so a trailing partial group is dropped: ten digits
    // give two characters, four bytes.
    const int characters = static_cast<int>(wire.size() / 4);
    text = Ucs2ToText(HexToBytes(wire, characters * 2), platform::AnsiCodePage());
  } else {
    text = PhoneBookToText(wire, characterSet, platform::AnsiCodePage());
  }
  if (unstorable && !*unstorable) *unstorable = text.missing;
  return std::move(text.bytes);
}

ImportedPhoneBookEntry ImportPhoneBookEntry(const ListedPhoneBookEntry& listed, int characterSet) {
  ImportedPhoneBookEntry entry;
  // The number is decoded before the name and shares entry.unstorable with it, so a letter lost
  // from the number is the one reported.
  std::string number = TrimmedBlanks(WithoutChars(PhoneBookTextFromPhone(listed.number, characterSet, &entry.unstorable),
                                                  [](unsigned char c) { return IsControl(c); }));
  // An empty type 145 number becomes "+".
  if (listed.type == "145" && (number.empty() || number[0] != '+')) number = "+" + number;
  // When AddressBookNumber refuses the number, the decoded number is kept and numberProblem says
  // why.
  if (!AddressBookNumber(number, entry.number, entry.numberProblem)) entry.number = number;
  entry.name = CleanPhoneBookName(PhoneBookTextFromPhone(listed.name, characterSet, &entry.unstorable));
  return entry;
}

std::string PhoneBookWriteCommand(int location, const std::string& name, const std::string& number,
                                  int characterSet, char32_t* uncarried) {
  std::string travelling = WithoutChars(number, NotInField);
  // rfind at 0 tests the prefix: "0049123" becomes "+49123", cut to kNumberSize; the type below
  // sees this rewritten number.
  if (travelling.rfind("00", 0) == 0) travelling = LeftText("+" + travelling.substr(2), TAddressBook::kNumberSize);
  const std::string type = !travelling.empty() && travelling[0] == '+' ? "145" : "129";
  return "AT+CPBW=" + std::to_string(location) + ",\"" + PhoneBookTextToPhone(travelling, characterSet, uncarried) +
         "\"," + type + ",\"" + PhoneBookTextToPhone(WithoutChars(name, NotInField), characterSet, uncarried) + "\"";
}
