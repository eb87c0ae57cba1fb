// TAP blocks and their checksum, from the protocol's own example.
#include "engine/centres/tap_block.h"

#include <gtest/gtest.h>

namespace {

TEST(TAPChecksum, ProtocolExample) {
  const std::string block = TapBlock("123", "ABC");
  EXPECT_EQ(block, "\x02" "123\rABC\r\x03" "17;");
  EXPECT_EQ(TAPChecksum("\x02" "123\rABC\r\x03"), "17;");
}

TEST(TAPChecksum, CountsSevenBitsOfEveryByte) {
  // 0xC1 counts as 0x41 ('A'): the block checks like "123"/"ABC".
  EXPECT_EQ(TAPChecksum("\x02" "123\r\xC1" "BC\r\x03"), "17;");
  // Large sums keep their low 12 bits: 40 x 0x7F = 0x13D8.
  EXPECT_EQ(TAPChecksum(std::string(40, '\x7F')), "3=8");
  EXPECT_EQ(TAPChecksum(std::string(40, '\xFF')), "3=8");
}

TEST(TapBlock, ControlCharactersBecomeBlanks) {
  EXPECT_EQ(TapBlankControls("a\rb\x03" "c\x7F" "\xE9"), "a b c \xE9");
  const std::string block = TapBlock(TapPagerNumber("+1 (23)\x02"), "A\rB\x04");
  EXPECT_EQ(block.substr(0, block.size() - 3), "\x02+123\rA B \r\x03");
}

TEST(TapLogin, EscapePG1AndPassword) {
  EXPECT_EQ(TapLogin("000000"), "\x1BPG1000000");
  EXPECT_EQ(TapLogin(""), "\x1BPG1");
}

}  // namespace
