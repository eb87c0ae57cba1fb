// UCP frames against frames worked out by hand from the protocol: header,
// length, the 33 fields of operation 51, the user-data header in XSer and
// the checksum.
#include "engine/centres/ucp_frame.h"

#include <gtest/gtest.h>

#include "common/hex_digits.h"

namespace {

const std::string STX = "\x02";
const std::string ETX = "\x03";

// A byte sum taken modulo 256. For example, 0x80 + 0x81 = 0x101 keeps only "01".
TEST(Checksum8Hex, SumsCharacterCodesModulo256) {
  EXPECT_EQ(Checksum8Hex(""), "00");
  EXPECT_EQ(Checksum8Hex("abc"), "26");  // 0x61 + 0x62 + 0x63 = 0x126
  EXPECT_EQ(Checksum8Hex(std::string("\xFA")), "FA");
  // Bytes above 0x7F count as 128..255, never as negative chars.
  EXPECT_EQ(Checksum8Hex(std::string("\x80\x81")), "01");
}

// UcpAddress drops blanks and brackets and turns only a leading "+" into 00. IsUcpDigits then
// rejects results holding "/" or letters, and results with nothing left, as "( )" becomes.
TEST(UcpAddress, CleansLikeTheCentreExpects) {
  EXPECT_EQ(UcpAddress("+44 7700 (900) 123"), "00447700900123");
  EXPECT_EQ(UcpAddress("0171 234"), "0171234");
  EXPECT_EQ(UcpAddress("12+3"), "12+3");  // only a leading "+" becomes 00
  EXPECT_TRUE(IsUcpDigits(UcpAddress("+44 7700 (900) 123")));
  EXPECT_FALSE(IsUcpDigits(UcpAddress("12/34")));
  EXPECT_FALSE(IsUcpDigits(UcpAddress("ACME")));
  EXPECT_FALSE(IsUcpDigits(UcpAddress("( )")));
}

// IsUcpFieldSafe refuses "/", control bytes such as ETX, and bytes above 0x7F, but allows an empty
// field. IsHexOctets needs an even count of hex digits in either case.
TEST(UcpFieldChecks, RefuseWhatWouldShiftOrBreakTheFrame) {
  EXPECT_TRUE(IsUcpFieldSafe("secret"));
  EXPECT_TRUE(IsUcpFieldSafe(""));
  EXPECT_FALSE(IsUcpFieldSafe("se/cret"));
  EXPECT_FALSE(IsUcpFieldSafe(std::string("se\x03") + "t"));
  EXPECT_FALSE(IsUcpFieldSafe("caf\xE9"));
  EXPECT_TRUE(IsHexOctets("00FFab"));
  EXPECT_FALSE(IsHexOctets("0FF"));
  EXPECT_FALSE(IsHexOctets("00/F"));
}

// The length covers "01/" through the checksum "72": 3+6+2+3+15+1+7+2+11+2 = 52 characters.
TEST(UcpFrame, LengthCountsTransactionNumberThroughChecksum) {
  const std::string frame =
      UcpFrame("01", UcpOperation01Body("00447700900123", "", "secret", "48656C6C6F"));
  EXPECT_EQ(frame, STX + "01/00052/O/01/00447700900123//secret/3/48656C6C6F/72" + ETX);
}

// The first two numbers of UcpSubmit are the message type and the part index, as the later test
// sets them by name.
struct SubmitCase {
  const char* name;
  UcpSubmit submit;
  std::string frame;  // without STX and ETX
};
void PrintTo(const SubmitCase& c, std::ostream* os) { *os << c.name; }

class UcpSubmitFrames : public testing::TestWithParam<SubmitCase> {};

TEST_P(UcpSubmitFrames, MatchHandWorkedFrame) {
  EXPECT_EQ(BuildUcpSubmitFrame(GetParam().submit), STX + GetParam().frame + ETX);
}

// Type 1 builds operation 01, and the other types build 51. For picture parts, NB is four times
// the data's hex length: the 20-digit first part gives 80 and "AB" gives 8. The last part's header
// reads 03 03, part 3 of 3.
INSTANTIATE_TEST_SUITE_P(
    ByMessageType, UcpSubmitFrames,
    testing::Values(
        SubmitCase{"Text", {1, 0, 0, "00447700900123", "", "secret", "48656C6C6F"},
                   "01/00052/O/01/00447700900123//secret/3/48656C6C6F/72"},
        SubmitCase{"Flash", {2, 0, 0, "0123", "", "", "48656C6C6F"},
                   "01/00068/O/51/0123///0///////////////3/40/48656C6C6F////0/////////E1"},
        SubmitCase{"RingTone", {3, 0, 0, "0123", "555", "pw", "024A3A51"},
                   "01/00089/O/51/0123/555/pw/0///////////////4/32/024A3A51////1//////"
                   "010706050415810000///5F"},
        // Reference 42 travels as the octet 0x42; the first part carries the
        // picture header in front of its bitmap bytes.
        SubmitCase{"PictureFirstPart", {4, 0, 42, "0123", "", "", "FF00"},
                   "00/00107/O/51/0123///0///////////////4/80/3002010000481C01FF00/1///1//////"
                   "010C0B00034203010504158A0000///7A"},
        SubmitCase{"PictureLastPart", {4, 2, 7, "0123", "", "", "AB"},
                   "02/00088/O/51/0123///0///////////////4/8/AB/0///1//////"
                   "010C0B00030703030504158A0000///C6"},
        SubmitCase{"OperatorLogo", {5, 0, 0, "0123", "", "", "00FF"},
                   "00/00082/O/51/0123///0///////////////4/1064/00FF////1//////"
                   "010706050415820000///73"},
        SubmitCase{"GroupLogo", {6, 0, 0, "0123", "", "", "00FF"},
                   "00/00082/O/51/0123///0///////////////4/1040/00FF////1//////"
                   "010706050415830000///6E"}),
    [](const testing::TestParamInfo<SubmitCase>& info) { return std::string(info.param.name); });

// Middle part 1 with reference 99 carries 0B0003990302, part 2 of 3, and transaction 01. For
// pictures, the transaction number follows the part index. Type 7 gives 01.
TEST(UcpSubmitFrame, PictureMiddlePartAndTransactionNumbers) {
  UcpSubmit s{4, 1, 99, "1", "", "", "AB"};
  const std::string frame = BuildUcpSubmitFrame(s);
  EXPECT_EQ(frame.substr(1, 3), "01/");
  EXPECT_NE(frame.find("/AB/1///1//////010C0B0003990302"), std::string::npos) << frame;
  s.partIndex = 0;
  EXPECT_EQ(UcpTransactionNumber(s), "00");
  s.partIndex = 2;
  EXPECT_EQ(UcpTransactionNumber(s), "02");
  s.msgType = 7;
  EXPECT_EQ(UcpTransactionNumber(s), "01");
}

// Types 0 and 8 and picture part 3 (a fourth part) all build an empty string instead of a frame.
TEST(UcpSubmitFrame, UnknownTypeOrPartBuildsNothing) {
  EXPECT_EQ(BuildUcpSubmitFrame({0, 0, 0, "1", "", "", "41"}), "");
  EXPECT_EQ(BuildUcpSubmitFrame({8, 0, 0, "1", "", "", "41"}), "");
  EXPECT_EQ(BuildUcpSubmitFrame({4, 3, 0, "1", "", "", "41"}), "");
}

}  // namespace
