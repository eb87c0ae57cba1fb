// The one hex writer and hex-digit check of the program.
#include <gtest/gtest.h>

#include "common/hex_digits.h"

namespace {

// IsHexOctets takes only an even count of hex digits. The empty text passes, while an odd length,
// a blank, a sign, a slash, an embedded NUL or non-ASCII bytes fail.
TEST(HexDigits, ChecksWholeOctetsOfHexDigits) {
  struct Case {
    std::string text;
    bool octets;
  };
  const Case cases[] = {
      {"", true},          {"00FFab", true},   {"0123456789ABCDEFabcdef", true},
      {"0FF", false},      {"00/F", false},    {"0G", false},
      {"00 FF", false},    {"+0", false},      {std::string("0\0", 2), false},
      {"\xC3\xA9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsHexOctets(c.text), c.octets) << c.text;
  // With HexCase::kUpper, lower-case letters stop counting as digits, so "00ff" fails where "00FF"
  // passes.
  EXPECT_TRUE(IsHexOctets("00FF", HexCase::kUpper));
  EXPECT_FALSE(IsHexOctets("00ff", HexCase::kUpper));
}

// HexOctet writes the low eight bits as two upper-case digits, so 0x1FE and all-ones give "FE" and
// "FF". UpperHexValue gives 0 for anything but 0-9 and A-F. HexDigit accepts both cases and gives
// -1 otherwise.
TEST(HexDigits, WritesTheLowOctetUpperCaseAndFoldsOnlyHexLetters) {
  EXPECT_EQ(HexOctet(0), "00");
  EXPECT_EQ(HexOctet(0x0B), "0B");
  EXPECT_EQ(HexOctet(0xAF), "AF");
  EXPECT_EQ(HexOctet(0x1FE), "FE");  // only the low eight bits
  EXPECT_EQ(HexOctet(static_cast<unsigned>(-1)), "FF");
  // Only a-f are raised. "z" and the byte 0xE9 pass unchanged.
  EXPECT_EQ(UpperCaseHex("00ffAbz\xE9"), "00FFABz\xE9");
  EXPECT_EQ(UpperHexValue('F'), 15);
  EXPECT_EQ(UpperHexValue('f'), 0);  // the PDU codecs read lower case as 0
  EXPECT_EQ(UpperHexValue('G'), 0);
  EXPECT_EQ(HexDigit('f'), 15);
  EXPECT_EQ(HexDigit('A'), 10);
  EXPECT_EQ(HexDigit('g'), -1);
  EXPECT_EQ(HexDigit('/'), -1);
}

}  // namespace
