// The pieces under the dialogue: the trigger table and the received-line log.
#include <gtest/gtest.h>

#include "engine/serial/serial_received.h"
#include "engine/serial/serial_triggers.h"

TEST(TriggerTableTest, FiresOnTextArrivedAfterArmingAlsoAcrossReads) {
  TriggerTable table;
  table.Feed("stale OK\r\n");
  const int ok = table.Add("ok");
  const int connect = table.Add("CONNECT");
  EXPECT_EQ(table.Add(""), 0);
  EXPECT_FALSE(table.Fired(ok));  // what came before arming never counts
  table.Feed("\r\nCONN");
  table.Feed("ECT 9600\r\nO");
  EXPECT_TRUE(table.Fired(connect));
  EXPECT_FALSE(table.Fired(ok));
  table.Feed("k\r\n");
  EXPECT_TRUE(table.Fired(ok));
  EXPECT_FALSE(table.Fired(0));

  table.Clear(ok);
  EXPECT_EQ(table.Add("ERROR"), ok);  // the freed slot is reused, unfired
  EXPECT_FALSE(table.Fired(ok));
}

TEST(TriggerTableTest, FullTableGivesSlotZero) {
  TriggerTable table;
  for (int i = 1; i < TriggerTable::kSlots; ++i) ASSERT_EQ(table.Add("x"), i);
  EXPECT_EQ(table.Add("y"), 0);
}

namespace {

std::vector<std::string> Texts(const std::vector<ReceivedLine>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines) texts.push_back(line.text + (line.cut ? " (cut)" : ""));
  return texts;
}

}  // namespace

TEST(ReceivedLineLogTest, CutsLinesAtEveryLineEndAndKeepsTheUnfinishedOne) {
  ReceivedLineLog log;
  EXPECT_EQ(Texts(log.Feed("first\r\nsecond\rthi")), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Texts(log.Feed("rd\n\x01\x02\r\n\r\nfou")), (std::vector<std::string>{"third"}));
  EXPECT_EQ(Texts(log.Feed("r\tth\r")), (std::vector<std::string>{"four th"}));
  EXPECT_TRUE(log.Feed("\n").empty());  // the LF of the CR LF above
}

// Letters beyond ASCII (a phone answering in ISO 8859-1) reach the log; only
// control characters are blanked.
TEST(ReceivedLineLogTest, KeepsLettersBeyondAsciiAndBlanksOnlyControlCharacters) {
  ReceivedLineLog log;
  EXPECT_EQ(Texts(log.Feed("\xDCn\xEF" "c\xF6" "d\xE9 \x80\x1B\x7F!\r\n")),
            (std::vector<std::string>{"\xDCn\xEF" "c\xF6" "d\xE9 \x80  !"}));
}

// A device that never ends its line: the line log holds no more than its
// limit, says that it cut the line, and drops the rest up to the line end.
TEST(ReceivedLineLogTest, ALineBeyondTheLimitIsCutAndTheRestDropped) {
  ReceivedLineLog log;
  const std::string limit(ReceivedLineLog::kMostLineBytes, 'A');
  EXPECT_TRUE(log.Feed(limit).empty());
  const auto lines = log.Feed("BBBB");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].cut);
  EXPECT_EQ(lines[0].text, limit);
  EXPECT_TRUE(log.Feed(std::string(100000, 'C')).empty());
  EXPECT_EQ(Texts(log.Feed("CC\r\nnext\r\n")), (std::vector<std::string>{"next"}));
}

TEST(CaptureBufferTest, AReplyBeyondTheLimitEndsTheCaptureWithItsWholeLines) {
  CaptureBuffer capture;
  capture.Start("OK");
  const std::string line = "+CMGL: 1,1,,5\r\n0000000000\r\n";
  std::string lines;
  while (lines.size() + line.size() <= CaptureBuffer::kMostCaptureBytes) lines += line;
  capture.Feed(lines);
  EXPECT_FALSE(capture.Done());
  capture.Feed(std::string(line.size() * 2, '0'));  // the limit falls inside this line
  ASSERT_TRUE(capture.Done());
  EXPECT_TRUE(capture.Cut());
  EXPECT_EQ(capture.Result(), lines);

  capture.Start("OK");  // one endless line: nothing whole to give
  capture.Feed(std::string(CaptureBuffer::kMostCaptureBytes + 1, 'A'));
  ASSERT_TRUE(capture.Done());
  EXPECT_EQ(capture.Result(), "");
  capture.Start("OK");
  EXPECT_FALSE(capture.Cut());
}

TEST(CaptureBufferTest, EndTextCountsOnlyAtALineEnd) {
  CaptureBuffer capture;
  capture.Start("OK");
  capture.Feed("BOOKS\r\nsee ok");
  EXPECT_FALSE(capture.Done());
  capture.Feed(" then\r\nOK");
  EXPECT_FALSE(capture.Done());  // the line end may still bring more
  capture.Feed("\r\n");
  ASSERT_TRUE(capture.Done());
  EXPECT_EQ(capture.Result(), "BOOKS\r\nsee ok then\r\nOK");

  capture.Start("OK\r");
  capture.Feed("+CPBR: 1,\"1\",129,\"X\"\r\nOK\r\n");
  ASSERT_TRUE(capture.Done());
  EXPECT_EQ(capture.Result(), "+CPBR: 1,\"1\",129,\"X\"\r\nOK\r");
}
