// The service's serial settings text as the dial-up senders read it.
#include <gtest/gtest.h>

#include "engine/centres/dialup_connection.h"

namespace {

TEST(CentreComSettings, ReadsSpeedParityAndBitCounts) {
  struct Case {
    std::string text;
    int32_t speed;
    std::string parity;
    int dataBits, stopBits;
  };
  const Case cases[] = {
      {"9600,N,8,1", 9600, "N", 8, 1},
      {"19200.9,e,7,2", 19200, "E", 7, 2},  // speed truncated, parity upper case
      {"2400,O,8", 2400, "O", 8, 8},        // a missing part reads as the rest of the text
      {"fast,N,8,1", 0, "N", 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CentreComSettings s = ParseCentreComSettings(c.text);
    EXPECT_EQ(s.speed, c.speed);
    EXPECT_EQ(s.parity, c.parity);
    EXPECT_EQ(s.dataBits, c.dataBits);
    EXPECT_EQ(s.stopBits, c.stopBits);
  }
}

}  // namespace
