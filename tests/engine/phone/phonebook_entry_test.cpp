// Phone-book entries between the address book and the phone: cleaning,
// international numbers, and names under the two-byte character sets.
#include <gtest/gtest.h>

#include "common/settings.h"
#include "encoding/charset.h"
#include "engine/phone/phonebook_entry.h"
#include "tests/support/test_support.h"

// Each row feeds one listed entry through ImportPhoneBookEntry under its character set and checks
// the cleaned name, the number and whether a number problem was reported.
TEST(PhoneBookEntryTest, ImportedEntriesAreCleanedAndInternationalNumbersGetTheirPlus) {
  struct Row {
    ListedPhoneBookEntry listed;
    int characterSet;
    std::string name, number;
    // A refused row still expects the whole number back, as the 25-digit row shows: its expected
    // number is the same digits with a plus in front.
    bool refused = false;  // the number is no number the address book takes: never cut
  };
  // Type 145 rows expect a plus added unless one is already there, while type 129 rows keep the
  // number as listed, so "+4917012345" with 129 stays unchanged. Blanks and line breaks are
  // dropped from numbers ("1\r2\n" gives "12"), and a 40-letter name comes back as 30 letters.
  const Row rows[] = {
      {{"4917012345", "145", "Anna"}, csGSM, "Anna", "+4917012345"},
      {{"+4917012345", "145", "Anna"}, csGSM, "Anna", "+4917012345"},
      {{"017012345", "129", "Bob"}, csGSM, "Bob", "017012345"},
      {{"+4917012345", "129", "Bob"}, csGSM, "Bob", "+4917012345"},
      // Under "GSM" the phone sends default-alphabet codes: [ ] as escape pairs.
      {{"1", "129", " \x1B<Dr=No\x1B> \n"}, csGSM, "DrNo", "1"},
      {{"1\r2\n", "129", "  "}, csGSM, "", "12"},
      {{"1", "129", std::string("J\x7Ergen\x11M\x7Eller\x00\x02", 15)}, csGSM, "J\xFCrgen_M\xFCller@$", "1"},
      {{"1234567890123456789012345", "145", std::string(40, 'x')}, csGSM, std::string(30, 'x'),
       "+1234567890123456789012345", true},
      {{"12345678901234567890", "145", "Twenty"}, csGSM, "Twenty", "+12345678901234567890", true},
      {{"1234 5678 9012 3456 789", "129", "Blanks"}, csGSM, "Blanks", "1234567890123456789"},
      {{"abc", "129", "Carl"}, csGSM, "Carl", "abc", true},
      {{"*100#", "129", "Balance"}, csGSM, "Balance", "*100#", true},
      {{"002B0037003400390035", "145", "0410043D043D0430"}, csCyrillic, "\xC0\xED\xED\xE0", "+7495"},
      {{"0033003000310032", "129", "0391039B0395039E"}, csGreek, "\xC1\xCB\xC5\xCE", "3012"},
      {{"0031", "129", "005B0041005D000A"}, csTurkish, "A", "1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.listed.name);
    // The code page of the row's set is held only for this pass, since page lives inside the loop
    // body, so name conversions see the page that set uses.
    testsupport::ScopedCodePage page(CharacterSetCodePage(row.characterSet));
    const ImportedPhoneBookEntry entry = ImportPhoneBookEntry(row.listed, row.characterSet);
    EXPECT_EQ(entry.name, row.name);
    EXPECT_EQ(entry.number, row.number);
    // The streamed numberProblem shows the reason text when this expectation fails.
    EXPECT_EQ(entry.numberProblem.empty(), !row.refused) << entry.numberProblem;
  }
}

// Each row builds the AT+CPBW command for a location, name and number. A leading 00 becomes a plus
// with type 145, and quotes and the control byte leave both name and number. The twenty digits
// after 00 in row 4 go out as nineteen, and under Cyrillic both number and name travel in their
// encoded form.
TEST(PhoneBookEntryTest, WrittenEntriesCarryNoQuoteAndInternationalNumbersTravelWithPlus) {
  struct Row {
    int location;
    std::string name, number;
    int characterSet;
    std::string command;
  };
  const Row rows[] = {
      {1, "Anna", "004917012345", csGSM, "AT+CPBW=1,\"+4917012345\",145,\"Anna\""},
      {2, "Bob", "017012345", csGSM, "AT+CPBW=2,\"017012345\",129,\"Bob\""},
      {3, "Bob \"B\"\x01", "+49 1\"7", csGSM, "AT+CPBW=3,\"+49 17\",145,\"Bob B\""},
      {4, "Z", "0012345678901234567890", csGSM, "AT+CPBW=4,\"+1234567890123456789\",145,\"Z\""},
      {5, "\xC0\xED\xED\xE0", "+7495", csCyrillic,
       "AT+CPBW=5,\"002B0037003400390035\",145,\"0410043D043D0430\""},
  };
  for (const auto& row : rows) {
    // The expected command names the failing row.
    SCOPED_TRACE(row.command);
    testsupport::ScopedCodePage page(CharacterSetCodePage(row.characterSet));
    EXPECT_EQ(PhoneBookWriteCommand(row.location, row.name, row.number, row.characterSet), row.command);
  }
}

// Each sample name is turned into its phone form and back under its own set and code page, and
// must return unchanged.
TEST(PhoneBookEntryTest, NamesOfEveryTwoByteSetSurviveTheRoundTrip) {
  // Letters of each set's own code page (Baltic, Cyrillic, Arabic, Greek, Hebrew, Turkish).
  const std::pair<int, std::string> samples[] = {
      {csBaltic, "\xC0\xE0\xD0\xF0\xDE"}, {csCyrillic, "\xC0\xFF\xA8\xB8\xDF"}, {csArabic, "\xC7\xE1\xD3"},
      {csGreek, "\xC1\xE1\xD9\xF9\xA2"},  {csHebrew, "\xE0\xFA\xE9"},           {csTurkish, "\xD0\xF0\xDD\xFD\xDE"},
  };
  for (const auto& [set, name] : samples) {
    SCOPED_TRACE(set);
    testsupport::ScopedCodePage page(CharacterSetCodePage(set));
    const std::string wire = PhoneBookTextToPhone(name, set);
    // Under these sets each one-byte letter of the name takes four characters of wire text.
    EXPECT_EQ(wire.size(), name.size() * 4);
    EXPECT_EQ(PhoneBookTextFromPhone(wire, set), name);
  }
  EXPECT_EQ(PhoneBookTextToPhone("Anna", csGSM), "Anna");  // one-byte sets send the bytes as they are
}
