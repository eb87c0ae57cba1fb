/*
 * Pins the low-level conversions in encoding/pdu.h: fixed-width binary strings, binary to hex, GSM
 * 7-bit septet packing and unpacking, hex to bytes, and UCS2 hex. Each test fixes the output for
 * the edge inputs too: values too large or negative, short or odd-length hex, non-hex characters
 * and zero or negative counts. The round-trip test ties Pack7Bit and Unpack7Bit together.
 */
#include <gtest/gtest.h>

#include <random>

#include "encoding/pdu.h"
#include "hex_test_util.h"

namespace {

TEST(DecToBin, WritesExactlyWidthDigits) {
  EXPECT_EQ(DecToBin(5, 4), "0101");
  // 300 mod 128 is 44, and with the leading 1 that gives 128 + 44 = 172.
  EXPECT_EQ(DecToBin(300, 8), DecToBin(172, 8));  // too large: a 1, then 300 mod 128
  EXPECT_EQ(DecToBin(300, 8), "10101100");
  EXPECT_EQ(DecToBin(-1, 4), "0000");
  EXPECT_EQ(DecToBin(0, 3), "000");
  EXPECT_EQ(DecToBin(7, 0), "");
}

TEST(BinToHex, ReadsCompleteGroupsOfFour) {
  EXPECT_EQ(BinToHex("10100101"), "A5");
  // Only whole groups of four are read: 111110 gives 1111, which is F, and the trailing 10 is
  // dropped.
  EXPECT_EQ(BinToHex("111110"), "F");
  EXPECT_EQ(BinToHex("101"), "");
  // A character other than 1 reads as 0, so 1x1z is read as 1010, which is A.
  EXPECT_EQ(BinToHex("1x1z"), "A");
}

TEST(Pack7Bit, PacksSeptetsAsGsm0338) {
  EXPECT_EQ(Pack7Bit("hellohello"), "E8329BFD4697D9EC37");
  EXPECT_EQ(Pack7Bit("A"), "41");
  // Eight septets fill exactly seven octets.
  EXPECT_EQ(Pack7Bit("ABCDEFGH"), "41E19058341E91");
  EXPECT_EQ(Pack7Bit(""), "");
  EXPECT_EQ(Pack7Bit(std::string("\0\0", 2)), "0000");
}

TEST(Unpack7Bit, GivesExactlyTheCountOfSeptets) {
  EXPECT_EQ(Unpack7Bit("E8329BFD4697D9EC37", 10), "hellohello");
  EXPECT_EQ(Unpack7Bit("41E19058341E91", 8), "ABCDEFGH");
  // Septets whose octets are missing (a lone digit is no octet) are 00.
  EXPECT_EQ(Unpack7Bit("41", 3), std::string("A\0\0", 3));
  EXPECT_EQ(Unpack7Bit("41E", 2), std::string("A\0", 2));
  EXPECT_EQ(Unpack7Bit("41", 0), "");
  // A negative count gives an empty result rather than failing.
  EXPECT_EQ(Unpack7Bit("", -2), "");
}

TEST(Pack7Bit, UnpacksBackForEveryLengthAndCode) {
  std::mt19937 random(7);
  for (int length = 0; length <= 24; ++length) {
    std::string codes;
    for (int i = 0; i < length; ++i) codes.push_back(static_cast<char>(random() % 128));
    const std::string packed = Pack7Bit(codes);
    // n septets take n - n/8 octets. For example, 10 septets are 70 bits, which is 9 octets or 18
    // hex digits, the same as hellohello above.
    EXPECT_EQ(packed.size(), 2u * static_cast<std::size_t>(length - length / 8));
    EXPECT_EQ(Unpack7Bit(packed, length), codes);
  }
}

TEST(HexToBytes, ReadsTheGivenCountOfPairs) {
  EXPECT_EQ(HexToBytes("41420043", 4), std::string("AB\0C", 4));
  EXPECT_EQ(HexToBytes("41", 3), std::string("A\0\0", 3));
  // The lone trailing digit 4 becomes the byte 04, not 40.
  EXPECT_EQ(HexToBytes("414", 2), std::string("A\x04", 2));  // lone digit alone
  EXPECT_EQ(HexToBytes("4x", 1), "@");                         // non-hex reads as 0
  EXPECT_EQ(HexToBytes("4142", 0), "");
}

TEST(UCS2Hex, KeepsLowBytesAndWritesFourDigits) {
  EXPECT_EQ(UCS2HexToText("00410042"), "AB");
  // Only the low byte of each UCS2 code is kept: 0410 gives 0x10.
  EXPECT_EQ(UCS2HexToText("04100411"), "\x10\x11");
  // The three digits 004 still give a character, 0x40, which is @.
  EXPECT_EQ(UCS2HexToText("004"), "@");
  EXPECT_EQ(UCS2HexToText(""), "");
  EXPECT_EQ(TextToUCS2Hex("AB"), "00410042");
  EXPECT_EQ(TextToHex(Bytes("00 FF 0A")), "00FF0A");
  EXPECT_EQ(TextToOctetHex(Bytes("00 FF 0A")), "00FF0A");
}

}  // namespace
