// The simulated centre's own frame checks, so a session passes only on
// frames a strict centre accepts.
#include <gtest/gtest.h>

#include "tests/peers/ucp_centre.h"

namespace {

const std::string kGood = "\x02" "01/00052/O/01/00447700900123//secret/3/48656C6C6F/72\x03";

TEST(UcpCentreParser, AcceptsAWellFormedFrameAndRefusesBrokenOnes) {
  const peers::UcpParsedFrame good = peers::ParseUcpFrame(kGood);
  ASSERT_TRUE(good.valid) << good.error;
  EXPECT_EQ(peers::UcpField(good, "AMsg"), "48656C6C6F");

  struct Case {
    std::string frame, errorCode;
  };
  const Case broken[] = {
      {kGood.substr(1), "02"},                                            // no STX
      {"\x02" "01/00052/O/01/00447700900123//secret/3/48656C6C6F/73\x03", "01"},  // checksum
      {"\x02" "01/00051/O/01/00447700900123//secret/3/48656C6C6F/71\x03", "02"},  // length
      {"\x02" "01/00045/O/01/00447700900123//secret/3/484/CF\x03", "02"},         // odd hex
      {"\x02" "01/00051/O/01/00447700900123/secret/3/48656C6C6F/42\x03", "02"},   // a field short
      {"\x02" "01/00026/O/02/0123/3/41/B1\x03", "03"},                            // operation
  };
  for (const Case& c : broken) {
    SCOPED_TRACE(c.frame);
    const peers::UcpParsedFrame f = peers::ParseUcpFrame(c.frame);
    EXPECT_FALSE(f.valid);
    EXPECT_EQ(f.errorCode, c.errorCode) << f.error;
  }
}

TEST(UcpCentreParser, PositiveAndNegativeResultFrames) {
  const std::string ack = peers::UcpResultFrame("01", "51", true);
  EXPECT_EQ(ack, "\x02" "01/00020/R/51/A///95\x03");  // ACK, MVP, SM
  EXPECT_EQ(peers::UcpResultFrame("00", "01", false, "02"),
            "\x02" "00/00022/R/01/N/02//00\x03");  // NACK, EC, SM
}

}  // namespace
