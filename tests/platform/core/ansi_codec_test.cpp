// The code pages: conversions to and from Unicode and the one-byte case tables.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/qt_text.h"
#include "tests/support/test_support.h"

using namespace platform;

// Each case checks one byte in four directions: to Unicode, to upper case, to lower case, and back
// from Unicode. An upper and lower equal to the byte itself means the page has no case partner for
// it.
TEST(AnsiCodec, KnownCharacters) {
  struct Case { int page; unsigned char byte; char32_t unicode; unsigned char upper, lower; };
  const Case cases[] = {
      {1252, 0x80, 0x20AC, 0x80, 0x80},  // euro sign
      {1252, 0xE4, 0x00E4, 0xC4, 0xE4},  // ä
      {1252, 0xDF, 0x00DF, 0xDF, 0xDF},  // ß stays one byte
      {1252, 0xFF, 0x00FF, 0x9F, 0xFF},  // ÿ -> Ÿ
      {1252, 0xB5, 0x00B5, 0xB5, 0xB5},  // µ has no partner in the page
      {1250, 0x9A, 0x0161, 0x8A, 0x9A},  // š
      {1251, 0xE0, 0x0430, 0xC0, 0xE0},  // Cyrillic а
      {1251, 0xC0, 0x0410, 0xC0, 0xE0},
      {1253, 0xE1, 0x03B1, 0xC1, 0xE1},  // Greek α
      {1254, 0xFD, 0x0131, 0x49, 0xFD},  // dotless ı -> I
      {1255, 0xCA, 0xFFFD, 0xCA, 0xCA},  // undefined in the published mapping
      {1256, 0xC7, 0x0627, 0xC7, 0xC7},
      {1257, 0xE0, 0x0105, 0xC0, 0xE0},  // ą
      {1258, 0xD2, 0x0309, 0xD2, 0xD2},
      {1252, 'q', 'q', 'Q', 'q'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << " byte " << int(c.byte));
    EXPECT_EQ(AnsiToUnicode(c.byte, c.page), c.unicode);
    EXPECT_EQ(AnsiUpper(c.byte, c.page), c.upper);
    EXPECT_EQ(AnsiLower(c.byte, c.page), c.lower);
    unsigned char back = 0;
    // The conversion back must fail exactly for U+FFFD, which undefined bytes such as 0xCA in 1255
    // turn into, so the byte is compared only for defined characters.
    EXPECT_EQ(UnicodeToAnsi(c.unicode, c.page, back), c.unicode != 0xFFFD);
    if (c.unicode != 0xFFFD) {
      EXPECT_EQ(back, c.byte);
    }
  }
}

// All 256 byte values in each page 1250–1258 must come back unchanged. That includes undefined
// bytes, so they cannot all collapse into one shared character.
TEST(AnsiCodec, EveryByteSurvivesTheTripThroughUnicode) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (int page = 1250; page <= 1258; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(QStringToAnsi(AnsiToQString(all, page), page), all);  // undefined bytes included
  }
}

TEST(AnsiCodec, TextsInThePageInForce) {
  // The page set here is process-wide and used by every call that names no page. The unknown page
  // at the end leaves 1252 in force for later tests.
  SetAnsiCodePage(1251);
  EXPECT_EQ(AnsiCodePage(), 1251);
  EXPECT_EQ(Utf8ToAnsi("Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(AnsiToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет");
  // Each character missing from 1251 becomes one '?', so the four-byte UTF-8 emoji turns into a
  // single '?', not four.
  EXPECT_EQ(Utf8ToAnsi("é€😀"), "?\x88?");  // 1251 has the euro sign (at 0x88) only
  EXPECT_EQ(AnsiUpperCase("\xEF\xF0\xE8" "abc"), "\xCF\xD0\xC8" "ABC");
  EXPECT_TRUE(AnsiSameText("\xEF\xF0\xE8", "\xCF\xD0\xC8"));
  // Case is ignored: "abc" against "ABD" is negative since c < d. "abcd" against "ABC" is positive
  // because the longer text wins on an equal prefix.
  EXPECT_LT(AnsiCompareText("abc", "ABD"), 0);
  EXPECT_GT(AnsiCompareText("abcd", "ABC"), 0);

  SetAnsiCodePage(4711);  // unknown: back to 1252
  EXPECT_EQ(AnsiCodePage(), 1252);
  EXPECT_EQ(Utf8ToAnsi("Grüße €"), "Gr\xFC\xDF" "e \x80");
  EXPECT_EQ(AnsiLowerCase("STRA\xDF" "E \xC4"), "stra\xDF" "e \xE4");
}

// Runs the generator with the system Python and compares its stdout byte for byte with the
// committed source, read in binary so line ends count too.
TEST(AnsiCodec, CommittedTablesMatchTheGenerator) {
  std::string generated;
  ASSERT_EQ(testsupport::RunProgram({testsupport::kSystemPython, testsupport::SourceDir() + "/tools/gen_codepages.py"},
                                    "", &generated),
            0);
  std::ifstream in(testsupport::SourceDir() + "/platform/core/codepage_tables.cpp", std::ios::binary);
  std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(generated, committed) << "run tools/gen_codepages.py and commit its output";
}
