// The SMS-SUBMIT PDU builder's own rules: recipient numbers and the parts
// of the PDU that gammu's reading does not show.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include "encoding/charset.h"
#include "encoding/pdu_submit.h"

// AddressField writes the number of digits, the type 91 for international or 81 for national, and
// then the digits swapped in pairs. An odd count is padded with F: for example, 123 gives 03 81
// 21F3. Blanks and parentheses are dropped and a leading 00 turns the number international. Twenty
// digits are accepted, twenty-one are refused, and so are hyphens, a misplaced plus and control
// characters.
TEST(GsmPduTest, RecipientNumberAndItsAddressField) {
  struct Row {
    std::string text;
    bool valid;
    std::string field;
  };
  const std::vector<Row> rows = {
      {"+49 (171) 1234567", true, "0C91947111325476"},
      {"0049 171 1234567", true, "0C91947111325476"},
      {"0171 1234567", true, "0B811017214365F7"},  // national: no "+" invented
      {"123", true, "038121F3"},
      {"0", true, "0181F0"},
      {"+12345678901234567890", true, "149121436587092143658709"},
      {"+123456789012345678901", false, ""},
      {"", false, ""},
      {"+", false, ""},
      {"49+171", false, ""},
      {"0171-1234567", false, ""},
      {"0171\x1A", false, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    RecipientNumber number;
    ASSERT_EQ(ParseRecipientNumber(row.text, &number), row.valid);
    if (row.valid) {
      EXPECT_EQ(AddressField(number), row.field);
    }
  }
}

// The PDU is 00 for no service centre, the first octet 11, reference 00 and the address, then
// protocol 00, coding 00 and validity A7. abc is then written as 03 septets.
TEST(GsmPduTest, FixedOctetsAroundTheUserData) {
  SubmitRequest request;
  ParseRecipientNumber("+123", &request.number);
  request.payload = "abc";
  EXPECT_EQ(BuildSubmitPdu(request).hex, "0011000391" "21F3" "0000A7" "03" "61F118");
  request.characterSet = csCyrillic;
  // The Cyrillic set switches the coding to 08 and writes UCS2, so the length counts octets: 06
  // for three characters.
  EXPECT_EQ(BuildSubmitPdu(request).hex, "0011000391" "21F3" "0008A7" "06" "006100620063");

  request.type = 4;  // the second picture part carries only its header
  request.partIndex = 1;
  request.payload = "ab01";
  const SubmitPdu part = BuildSubmitPdu(request);
  // The first octet becomes 51 and the coding F5. Length 0E is 14: the 0B header plus its length
  // octet makes 12, plus two payload octets. The header holds a port element and a concatenation
  // element 00 03 01 03 02, which means part 2 of 3, from partIndex 1.
  EXPECT_EQ(part.hex, "0051000391" "21F3" "00F5A7" "0E" "0B0504158A00000003010302" "AB01");
  // TpduOctets leaves out the leading service-centre octet.
  EXPECT_EQ(part.TpduOctets(), static_cast<int>(part.hex.size() / 2) - 1);
}

TEST(GsmPduTest, PictureTextItemByCharacterSet) {
  SubmitRequest request;
  ParseRecipientNumber("+123", &request.number);
  request.type = 4;
  request.payload = "00";
  request.pictureText = "Sch\xF6n";  // ISO 8859-1 bytes in item 00
  EXPECT_NE(BuildSubmitPdu(request).hex.find("30" "00" "0005" "536368F66E" "02010000481C01"),
            std::string::npos);
  // Twenty characters are cut to 16, and 0020 is 32 octets. Code page 1251 maps C0 to 0410.
  request.characterSet = csCyrillic;  // UCS2 in item 01, length in octets, 16 characters
  testsupport::ScopedCodePage cyrillic(1251);
  request.pictureText = std::string(20, '\xC0');
  std::string ucs2;
  for (int i = 0; i < 16; ++i) ucs2 += "0410";
  EXPECT_NE(BuildSubmitPdu(request).hex.find("30" "01" "0020" + ucs2 + "02010000481C01"),
            std::string::npos);
}

TEST(GsmPduTest, PayloadThatIsNoHexIsRefused) {
  SubmitRequest request;
  ParseRecipientNumber("+123", &request.number);
  for (int type : {4, 5, 6}) {
    request.type = type;
    // The carriage return and Ctrl-Z make the payload fail as hex for every type tried, and the
    // error key is set instead of a PDU.
    request.payload = "00480E01\r\x1A";
    const SubmitPdu pdu = BuildSubmitPdu(request);
    EXPECT_TRUE(pdu.hex.empty());
    EXPECT_EQ(pdu.errorKey, "msgBadMessageData");
  }
}
