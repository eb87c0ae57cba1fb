#include <gtest/gtest.h>

#include "encoding/charset.h"
#include "hex_test_util.h"
#include "platform/core/ansi_codec.h"
#include "tests/support/test_support.h"

namespace {

struct ConversionCase {
  int set;
  bool toPhone;
  std::string input;     // spaced hex
  std::string expected;  // spaced hex
  int count;
  int page = 1252;  // the program's code page
  // Test listings show the set, the direction and the input.
  friend void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << "set " << c.set << (c.toPhone ? " to phone: " : " from phone: ") << c.input;
  }
};

class ConvertCharSetTable : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertCharSetTable, ConvertsAndCounts) {
  const ConversionCase& c = GetParam();
  int count = -1;
  testsupport::ScopedCodePage page(c.page);
  EXPECT_EQ(TextToHex(ConvertCharSet(Bytes(c.input), c.toPhone, c.set, count)), Hex(c.expected));
  EXPECT_EQ(count, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertCharSetTable,
    ::testing::Values(
        // Hello; @ $ _; a euro b (the euro sign has no GSM code)
        ConversionCase{csISO8859_1, true, "48 65 6C 6C 6F", "48 65 6C 6C 6F", 5},
        ConversionCase{csISO8859_1, true, "40 24 5F", "00 02 11", 3},
        ConversionCase{csISO8859_1, true, "61 80 62", "61 1B 65 62", 3},  // the euro sign escaped
        // Greek look-alikes do not win over the plain character; á drops,
        // [ goes as the escape and its extension code.
        ConversionCase{csGSM, true, "40 3F 46 E1 5B", "00 3F 46 1B 3C", 4},
        ConversionCase{csGSM, false, "61 1B 3C 1B 65 62", "61 5B 80 62", 0},
        ConversionCase{csGSM, true, "10", "", 0},  // a control byte, never a lone escape
        // Only the letter itself goes: the tables' folded letters (Á as A,
        // ç as Ç, ÿ as y) are left out; the Greek capitals go as themselves.
        ConversionCase{csISO8859_1, true, "C1 E7 FF 41", "41", 1},
        ConversionCase{csPCCP437, true, "E7 C7", "09", 1},
        ConversionCase{csPCDN, true, "FF E1", "", 0},
        ConversionCase{csGSM, true, "C3 C4 D3 D9", "13 10 18 15", 4, 1253},
        ConversionCase{csCyrillic, true, "41 C0", "00 41 04 10", 2, 1251},
        ConversionCase{csCyrillic, false, "04 10 04 11", "C0 C1", 0, 1251},
        ConversionCase{csCyrillic, false, "00 41 41", "41 41", 0},  // lone last byte is 00 41
        // Codes from the phone are the default alphabet's letters, whatever
        // the set: stored as themselves in the code page; the Greek capitals
        // that 1252 lacks are left out, an escape before no extension code too.
        ConversionCase{csISO8859_1, false, "09 41 45 79", "C7 41 45 79", 0},
        ConversionCase{csPCCP437, false, "09 0E", "C7 C5", 0},
        ConversionCase{csPCDN, false, "0C 0B 03", "F8 D8 A5", 0},
        ConversionCase{csGSM, false, "10 12 1B 09", "C7", 0},
        ConversionCase{csGSM, false, "10 12 18", "C4 D6 D3", 0, 1253},  // the Greek capitals themselves
        // The DOS tables hold code page 437 (865) bytes; the program's text is
        // read from its own code page: ø Ø £ of 1252, Ä é ß of 1250.
        ConversionCase{csPCDN, true, "F8 D8 A3", "0C 0B 01", 3},
        ConversionCase{csPCCP437, true, "E9 80 8A", "05", 1},  // é; no euro or Š
        ConversionCase{csPCCP437, true, "C4 E9 DF A3", "5B 05 1E", 3, 1250},  // Ł has no place
        ConversionCase{csISO8859_1, true, "C4 E9 DF A3 E8", "5B 05 1E", 3, 1250},  // nor Ł, č
        ConversionCase{csGSM, true, "A3", "", 0, 1250},  // 1250's Ł is not 1252's £
        ConversionCase{csPCCP437, true, "D3", "18", 1, 1253},  // Σ
        ConversionCase{csGreek, true, "A0 C1", "03 91", 1, 1253},
        ConversionCase{csGreek, false, "00 A0 03 91", "A0 C1", 0, 1253},
        ConversionCase{csTurkish, true, "A0", "", 0, 1254},
        ConversionCase{csCyrillic, true, "A0", "00 A0", 1, 1251},
        ConversionCase{csHebrew, true, "CA E0", "05 D0", 1, 1255},  // CA is undefined in 1255
        // A two-byte set carries the program's own code page, whatever the set.
        ConversionCase{csCyrillic, true, "E9 C6", "00 E9 00 C6", 2},
        ConversionCase{csCyrillic, false, "04 16 00 E9", "E9", 0},  // Ж has no place in 1252
        // CR passes every table, tab none.
        ConversionCase{csGSM, true, "0D 09", "0D", 1},
        ConversionCase{csISO8859_1, true, "0D 09", "0D", 1},
        ConversionCase{csIRA, true, "0D 09", "0D", 1},
        ConversionCase{csPCDN, true, "0D 09", "0D", 1},
        ConversionCase{csPCCP437, true, "0D 09 A7", "0D 5F", 2},
        ConversionCase{csArabic, true, "0D 09", "00 0D", 1},
        ConversionCase{csIRA, true, "5B 5C 5D 5E 60 7B 7C 7D 7E", "1B 3C 1B 2F 1B 3E 1B 14 1B 28 1B 40 1B 29 1B 3D", 8},
        ConversionCase{11, true, "41 42", "", 0},
        ConversionCase{-1, false, "41 42", "", 0}));

TEST(ConvertCharSet, KeepsZeroBytesInsideCountedText) {
  int count = 0;
  EXPECT_EQ(ConvertCharSet(Bytes("00 41 00 40"), false, csCyrillic, count), "A@");
  EXPECT_EQ(ConvertCharSet(std::string("a@b", 3), true, csGSM, count), std::string("a\0b", 3));
  EXPECT_EQ(count, 3);
}

// Each two-byte set holds its Windows code page as the code page's own table
// has it, apart from the control bytes (and the no-break space in Greek and
// Turkish), and converts back to the same byte.
TEST(ConvertCharSet, TwoByteSetsFollowTheirWindowsCodePages) {
  const int pages[] = {1257, 1251, 1256, 1253, 1255, 1254};
  for (int set = csBaltic; set <= csTurkish; ++set) {
    const int page = pages[set - csBaltic];
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE("code page " + std::to_string(page) + " byte " + std::to_string(b));
      const std::string pc(1, static_cast<char>(b));
      int count = 0;
      testsupport::ScopedCodePage inForce(page);
      const std::string phone = ConvertCharSet(pc, true, set, count);
      const bool control = (b < 0x20 && b != 0x0A && b != 0x0D) || b == 0x7F;
      const bool noBreakDropped = b == 0xA0 && (set == csGreek || set == csTurkish);
      const char32_t unicode = platform::AnsiToUnicode(static_cast<unsigned char>(b), page);
      if (control || noBreakDropped || unicode == 0xFFFD) {
        EXPECT_EQ(phone, "");
        EXPECT_EQ(count, 0);
        continue;
      }
      ASSERT_EQ(phone.size(), 2u);
      EXPECT_EQ(static_cast<char32_t>(static_cast<unsigned char>(phone[0]) << 8 | static_cast<unsigned char>(phone[1])),
                unicode);
      EXPECT_EQ(ConvertCharSet(phone, false, set, count), pc);
    }
  }
}

// In the one-byte sets every converted byte comes back as a byte that maps to
// the same GSM code (the folding of accents is one way).
TEST(ConvertCharSet, OneByteSetsComeBackToTheSameCode) {
  for (int set = csGSM; set <= csPCDN; ++set) {
    for (int b = 0; b < 256; ++b) {
      int count = 0;
      const std::string code = ConvertCharSet(std::string(1, static_cast<char>(b)), true, set, count);
      if (code.empty() || code == "\x1B") continue;  // nothing, or a lone escape (PC byte 10)
      ASSERT_LT(static_cast<unsigned char>(code[0]), 0x80);
      const std::string back = ConvertCharSet(code, false, set, count);
      ASSERT_EQ(back.size(), 1u) << "set " << set << " byte " << b;
      EXPECT_EQ(ConvertCharSet(back, true, set, count), code) << "set " << set << " byte " << b;
    }
  }
}

// The Latin and IRA sets write every character that the default alphabet has
// with the default alphabet's own code; they differ only in what they fold.
TEST(ConvertCharSet, LatinSetsAgreeWithTheDefaultAlphabet) {
  for (int b = 0; b < 256; ++b) {
    const std::string pc(1, static_cast<char>(b));
    int count = 0;
    const std::string gsm = ConvertCharSet(pc, true, csGSM, count);
    if (gsm.empty() || ConvertCharSet(gsm, false, csGSM, count) != pc || b == 0x10) continue;  // look-alike or escape
    EXPECT_EQ(TextToHex(ConvertCharSet(pc, true, csISO8859_1, count)), TextToHex(gsm)) << "byte " << b;
    const std::string ira = ConvertCharSet(pc, true, csIRA, count);
    // Above 0x7F only the euro sign, through the extension table.
    if (b < 0x80 || b == 0x80) EXPECT_EQ(TextToHex(ira), TextToHex(gsm)) << "byte " << b;
    else EXPECT_EQ(ira, "") << "byte " << b;
  }
}

TEST(HexToDec, WeighsUpperCaseHexDigitsOnly) {
  EXPECT_EQ(HexToDec("FF"), 255);
  EXPECT_EQ(HexToDec("1f"), 16);
  EXPECT_EQ(HexToDec(""), 0);
  EXPECT_EQ(HexToDec("1G"), 16);
  EXPECT_EQ(HexToDec("0100"), 256);
}

TEST(GSMAlphabetHex, WritesDefaultAlphabetCodesWithoutLookAlikes) {
  EXPECT_EQ(GSMAlphabetHex(Bytes("41 40 E9")), "410005");
  EXPECT_EQ(GSMAlphabetHex("_"), "11");
  EXPECT_EQ(GSMAlphabetHex("`"), "");
  EXPECT_EQ(GSMAlphabetHex("\r\n"), "0D0A");
  EXPECT_EQ(GSMAlphabetHex(Bytes("C7 0E 3F 46 10 80 E1 5B")), "093F461B651B3C");
  {
    testsupport::ScopedCodePage greek(1253);
    EXPECT_EQ(GSMAlphabetHex(Bytes("C3 C4 C8 CB CE D0 D3 D6 D8 D9 41")), "131019141A161812171541");
  }
  // The table holds 1252 bytes; a text in another page is read as that page has it.
  testsupport::ScopedCodePage cyrillic(1251);
  int count = 0;
  char32_t missing = 0;
  EXPECT_EQ(GSMAlphabetHex(Bytes("41 C6 88"), &count, &missing), "411B65");  // A, no Ж, €
  EXPECT_EQ(count, 2);
  EXPECT_EQ(missing, U'\u0416');
}

TEST(CharacterSetNames, GiveListTextAndPhoneName) {
  EXPECT_EQ(CharacterSetListText(csPCDN), "PCDN (PC Danish/Norwegian character set)");
  EXPECT_EQ(CharacterSetListText(csHebrew), "ISO (ISO 8859-8 Hebrew) using UCP2");
  EXPECT_EQ(CharacterSetPhoneName(csISO8859_1), "8859-1");
  EXPECT_EQ(CharacterSetPhoneName(csTurkish), "UCS2");
  EXPECT_EQ(CharacterSetPhoneName(11), "");
  EXPECT_FALSE(IsUCS2CharSet(csPCDN));
  EXPECT_TRUE(IsUCS2CharSet(csBaltic));
  EXPECT_FALSE(IsUCS2CharSet(11));
}

}  // namespace
