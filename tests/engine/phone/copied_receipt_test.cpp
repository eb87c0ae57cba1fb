// The result text of a message copied from a phone names the folder's
// outcome and the port it came from; a queued message has none.
#include <gtest/gtest.h>

#include "common/language.h"
#include "engine/phone/copied_receipt.h"

TEST(CopiedMessageReceipt, NamesTheOutcomeAndThePort) {
  EXPECT_EQ(CopiedMessageReceipt("Inbox", "/dev/ttyUSB0"), "Inbox => /dev/ttyUSB0");
  EXPECT_EQ(CopiedMessageReceipt("Sent", "/dev/ttyUSB0"), GetMsgText("msgMsgSent") + " => /dev/ttyUSB0");
  EXPECT_EQ(CopiedMessageReceipt("Outbox", "/dev/ttyUSB0"), "");
}
