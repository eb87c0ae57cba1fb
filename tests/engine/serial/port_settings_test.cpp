// The service's serial settings text: as the dial-up senders read it, and
// the strict parser that checks it before it is stored.
#include <gtest/gtest.h>

#include "engine/centres/dialup_connection.h"
#include "engine/serial/port_settings.h"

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

TEST(PortSettingsText, BothFormsGiveTheSameSettings) {
  struct Case {
    const char* text;
    int32_t baud;
    char parity;
    int dataBits, stopBitsTimesTwo;
  } cases[] = {
      {"9600,N,8,1", 9600, 'N', 8, 2},
      {" 1200 , e , 7 , 2 ", 1200, 'E', 7, 4},
      {"300,o,5,1.5", 300, 'O', 5, 3},
      {"baud=9600 parity=N data=8 stop=1", 9600, 'N', 8, 2},
      {"STOP=2 Baud=115200  parity=m", 115200, 'M', 8, 4},
      {"data=7", 9600, 'N', 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto s = ParsePortSettings(c.text);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->baud, c.baud);
    EXPECT_EQ(s->parity, c.parity);
    EXPECT_EQ(s->dataBits, c.dataBits);
    EXPECT_EQ(s->stopBitsTimesTwo, c.stopBitsTimesTwo);
  }
}

TEST(PortSettingsText, RefusesWhatNoLineCanBeOpenedWith) {
  for (const char* text : {"", "   ", "9600", "9600,N,8", "9600,N,8,1,", "9600.5,N,8,1", "+9600,N,8,1",
                           "9600,NE,8,1", "9600,N,4,1", "9600,N,8,0", "99999999,N,8,1",
                           "baud=9600 baud=1200", "baud=9600,parity=N", "speed=9600", "baud= 9600",
                           "parity=", "9600,N,8,1 baud=1"})
    EXPECT_FALSE(ParsePortSettings(text).has_value()) << '"' << text << '"';
}

}  // namespace
