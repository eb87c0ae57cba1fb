// The one parser of a line's serial settings text, in its three readings:
// strict (what the service dialog stores), lenient (what the dial-up
// centres open with) and lenient with numbers (what the phone sender opens
// with).
#include <gtest/gtest.h>

#include "engine/serial/port_settings.h"

namespace {

constexpr auto kStrict = PortSettingsReading::kStrict;
constexpr auto kLenient = PortSettingsReading::kLenient;
constexpr auto kNumbers = PortSettingsReading::kLenientNumbers;

struct Case {
  const char* text;
  PortSettingsReading reading;
  bool read;  // false: the reading refuses the text
  int32_t baud = 0;
  char parity = 0;
  int dataBits = 0;
  int stopBitsTimesTwo = 0;
};

const Case kCases[] = {
    // Both forms, as every reading takes them.
    {"9600,N,8,1", kStrict, true, 9600, 'N', 8, 2},
    {" 1200 , e , 7 , 2 ", kStrict, true, 1200, 'E', 7, 4},
    {"300,o,5,1.5", kStrict, true, 300, 'O', 5, 3},
    {"baud=9600 parity=N data=8 stop=1", kStrict, true, 9600, 'N', 8, 2},
    {"STOP=2 Baud=115200  parity=m", kStrict, true, 115200, 'M', 8, 4},
    {"data=7", kStrict, true, 9600, 'N', 7, 2},
    {"9600", kStrict, true, 9600, 'N', 8, 2},  // the speed alone, as "baud=9600"
    {" 115200 ", kStrict, true, 115200, 'N', 8, 2},
    {" 1200 , e , 7 , 2 ", kLenient, true, 1200, 'E', 7, 4},  // read as the dialog read it
    {"baud=19200 parity=E", kLenient, true, 19200, 'E', 8, 2},
    {"baud=19200 parity=E", kNumbers, true, 19200, 'E', 8, 2},
    // What no line can be opened with.
    {"", kStrict, false},
    {"   ", kStrict, false},
    {"9600.5", kStrict, false},
    {"fast", kStrict, false},
    {"9600,N,8", kStrict, false},
    {"9600,N,8,1,", kStrict, false},
    {"9600.5,N,8,1", kStrict, false},
    {"+9600,N,8,1", kStrict, false},
    {"0,N,8,1", kStrict, false},
    {"9600,NE,8,1", kStrict, false},
    {"9600,N,4,1", kStrict, false},
    {"9600,N,8,0", kStrict, false},
    {"99999999,N,8,1", kStrict, false},
    {"baud=9600 baud=1200", kStrict, false},
    {"baud=9600,parity=N", kStrict, false},
    {"speed=9600", kStrict, false},
    {"baud= 9600", kStrict, false},
    {"parity=", kStrict, false},
    {"9600,N,8,1 baud=1", kStrict, false},
    // Lenient: split at commas, a missing part reading as the rest of the
    // text; the speed's fraction cut off, 0 when it is none; a parity other
    // than the five letters and a bit count other than 5 to 8 leave the
    // port's own.
    {"19200.9,e,7,2", kLenient, true, 19200, 'E', 7, 4},
    {"2400,O,8", kLenient, true, 2400, 'O', 8, 2},
    {"fast,N,8,1", kLenient, true, 0, 'N', 8, 2},
    {"9600,X,9,3", kLenient, true, 9600, 0, 9, 2},
    {"9600,N,8,258", kLenient, true, 9600, 'N', 8, 4},  // a bit count is taken as a byte
    {"", kLenient, true, 0, 0, 0, 2},
    // Lenient with numbers: the same reading, but a speed or bit count that
    // is no number refuses the text.
    {"9600.9,N,8,1", kNumbers, true, 9600, 'N', 8, 2},
    {"0,N,8,1", kNumbers, true, 0, 'N', 8, 2},
    {"96 00,N,8,1", kNumbers, true, 9600, 'N', 8, 2},
    {"9600,x,8,2", kNumbers, true, 9600, 0, 8, 4},
    {"fast,N,8,1", kNumbers, false},
    {"9600x,N,8,1", kNumbers, false},
    {"-1,N,8,1", kNumbers, false},
    {"4000001,N,8,1", kNumbers, false},
    {"9600,N,8.5,1", kNumbers, false},
    {"9600,N,8,256", kNumbers, false},
    {"", kNumbers, false},
};

TEST(PortSettingsText, EachReadingTakesOrRefusesItsTexts) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" reading " << static_cast<int>(c.reading));
    const std::optional<PortSettings> s = ParsePortSettings(c.text, c.reading);
    ASSERT_EQ(s.has_value(), c.read);
    if (!s) continue;
    EXPECT_EQ(s->baud, c.baud);
    EXPECT_EQ(s->parity, c.parity);
    EXPECT_EQ(s->dataBits, c.dataBits);
    EXPECT_EQ(s->stopBitsTimesTwo, c.stopBitsTimesTwo);
  }
}

TEST(PortSettingsText, AStrictTextReadsAlikeInEveryReading) {
  for (const Case& c : kCases) {
    if (c.reading != kStrict || !c.read) continue;
    SCOPED_TRACE(c.text);
    const auto strict = ParsePortSettings(c.text);
    for (PortSettingsReading reading : {kLenient, kNumbers}) {
      const auto other = ParsePortSettings(c.text, reading);
      ASSERT_TRUE(other.has_value());
      EXPECT_EQ(other->baud, strict->baud);
      EXPECT_EQ(other->parity, strict->parity);
      EXPECT_EQ(other->dataBits, strict->dataBits);
      EXPECT_EQ(other->stopBitsTimesTwo, strict->stopBitsTimesTwo);
    }
  }
}

TEST(PortSettingsText, TheParityLetterAPortTakes) {
  for (const char* letter : {"N", "E", "O", "M", "S"}) EXPECT_EQ(ParityCode(letter), letter[0]);
  for (const char* other : {"", "n", "X", "NE", " N"}) EXPECT_EQ(ParityCode(other), 0) << other;
}

}  // namespace
