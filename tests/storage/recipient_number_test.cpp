// Recipient numbers as people write them, cleaned as a send uses them and
// cross-checked against libphonenumber (python3-phonenumbers).
#include <gtest/gtest.h>

#include <sstream>

#include "storage/recipient_number.h"
#include "tests/support/test_support.h"

namespace {

// International numbers as they are printed on cards and signatures and
// copied from web pages: a trunk prefix in brackets, hyphens, dots.
const std::vector<std::string> kWrittenNumbers = {
    "+44 (0) 7700 900123",  "+44 (0)20 7946 0000",  "0044 (0) 20 7946 0000", "+49 (0)151 2345 6789",
    "+49 (0151) 2345 6789", "+41 (0)79 123 45 67",  "+31 (0)6 1234 5678",    "+33 (0)6 12 34 56 78",
    "+43 (0)664 123 4567",  "+61 (0)4 1234 5678",   "+353 (0)87 123 4567",   "+32 (0)470 12 34 56",
    "+39 (0)6 6982 1234",   "+39 06 6982 1234",     "+1 415-555-2671",       "+1 (415) 555-2671",
    "+41-79-123-45-67",     "+44.20.7946.0000",     "+44 20 7946 0000",      "+46 70 123 45 67",
    "+34 612 34 56 78",     "+48 512 345 678",
};

TEST(RecipientNumberTest, NumbersAsPeopleWriteThemGoWhereLibphonenumberSends) {
  std::string input;
  for (const std::string& written : kWrittenNumbers) input += written + "\n";
  std::string output;
  const std::string script = testsupport::SourceDir() + "/tests/peers/phonenumbers_e164.py";
  ASSERT_EQ(testsupport::RunProgram({testsupport::kSystemPython, script}, input, &output), 0) << output;
  std::istringstream lines(output);
  for (const std::string& written : kWrittenNumbers) {
    std::string expected;
    ASSERT_TRUE(std::getline(lines, expected)) << written;
    ASSERT_NE(expected, "invalid") << written;
    std::string number, reason;
    ASSERT_TRUE(CleanRecipientNumber(written, number, reason)) << written << ": " << reason;
    // A number dialled with "00" stays so; the phone reads it as "+".
    if (number.rfind("00", 0) == 0) number = "+" + number.substr(2);
    EXPECT_EQ(number, expected) << written;
  }
}

TEST(RecipientNumberTest, WhatIsNoNumberIsRefusedWithItsReason) {
  struct Case {
    std::string written;
    std::string cleaned;  // "" when refused
  } cases[] = {
      {"(0) 7700 900123", "07700900123"},  // a number at home keeps its trunk prefix
      {"0 (0) 12", "0012"},                // no country code before the bracket
      {"+44 20 (0) 7946", "+442007946"},   // not right after the country code
      {"+44 (0)", "+44"},
      {"12345678901234567890", "12345678901234567890"},
      {"123456789012345678901", ""},
      {"+44 7700/900123", ""},
      {"+44 7700 9001x3", ""},
      {"1+2", ""},
      {"- . ()", ""},
  };
  for (const Case& c : cases) {
    std::string number, reason;
    EXPECT_EQ(CleanRecipientNumber(c.written, number, reason), !c.cleaned.empty()) << c.written;
    EXPECT_EQ(number, c.cleaned) << c.written;
    if (c.cleaned.empty()) EXPECT_NE(reason.find(c.written), std::string::npos) << reason;
  }
}

}  // namespace
