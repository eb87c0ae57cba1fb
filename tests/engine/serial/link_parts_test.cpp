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

TEST(ReceivedLineLogTest, CutsLinesAtEveryLineEndAndKeepsTheUnfinishedOne) {
  ReceivedLineLog log;
  EXPECT_EQ(log.Feed("first\r\nsecond\rthi"), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(log.Feed("rd\n\x01\x02\r\n\r\nfou"), (std::vector<std::string>{"third"}));
  EXPECT_EQ(log.Feed("r\tth\r"), (std::vector<std::string>{"fourth"}));
  EXPECT_TRUE(log.Feed("\n").empty());  // the LF of the CR LF above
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
