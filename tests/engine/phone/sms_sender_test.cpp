// The sender object: its starting state and the end of a centre connection.
#include "engine/sms_sender.h"
#include "tests/engine/serial/serial_fixture.h"

class SmsSenderTest : public SerialFixture {};

TEST_F(SmsSenderTest, EveryRunStartsWithTheSameStateAndConcatenationReference) {
  TSMSSender first(link_.get(), nullptr, 0);
  TSMSSender second(link_.get(), nullptr, 0);
  EXPECT_EQ(first.GetPagerReceipt(), "");
  EXPECT_EQ(first.GetPartIndex(), 0);
  EXPECT_FALSE(first.PagerServiceOpen());
  EXPECT_GE(first.GetConcatRef(), 0);
  EXPECT_LE(first.GetConcatRef(), 98);
  EXPECT_EQ(first.GetConcatRef(), second.GetConcatRef());
}

TEST_F(SmsSenderTest, TerminatePagerServiceSendsEndOfTransmissionAndCloses) {
  peers::PtySimulator centre(std::make_shared<peers::FunctionHandler>(
      [](const std::string&, peers::PeerReply&) {}));
  TSMSSender sender(link_.get(), nullptr, 0);
  ASSERT_TRUE(link_->OpenSerialPort(centre.DevicePath(), 9600, "N", 8, 1));
  sender.SetPagerServiceOpen(true);
  DebugMode = true;
  sender.TerminatePagerService();
  EXPECT_FALSE(sender.PagerServiceOpen());
  EXPECT_FALSE(link_->IsOpen());
  EXPECT_TRUE(centre.WaitForReceived("\x04\r", 2000));
  EXPECT_TRUE(Logged("void TSMSSender::TerminatePagerService() "));
  // The EOT and CR sent show as blanks in the trace, never as raw bytes.
  EXPECT_TRUE(Logged("void TSerialCom::SerialSendString(String OutBuffer)) =>   \r\n")) << Log();
  DebugMode = false;

  sender.TerminatePagerService();  // harmless on a closed port
  EXPECT_FALSE(link_->IsOpen());
}
