// A window run told to end (SIGTERM, as a session manager at logout) while
// a gateway has a request: the request went out, so the run still waits for
// the gateway's answer, bounded by InetQuitAnswerWaitMs (never the
// transfer's own, far longer, time-out), and files what it got.
#include "tests/app/app_fixture.h"

TEST_F(AppTest, ATermSignalDuringAGatewayRequestWaitsBoundedForItsAnswer) {
  struct Case {
    const char* name;
    testpeers::HttpReply reply;
    bool sent;
    const char* receipt;  // part of the result text
  } cases[] = {
      {"answered after the signal", {200, "ID=4711"}, true, "MsgID=4711"},
      {"never answered", {200, "", /*stall=*/true}, false,
       "The program was shut down before the gateway answered the request"},
  };
  cases[0].reply.delayMs = 1500;
  // Ten minutes: a run that waited for it would be stopped by Finish first.
  dir_->Write("velmira.ini", "[Settings]\r\nInetTransferTimeoutMs=600000\r\nInetQuitAnswerWaitMs=4000\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    SetGatewayReply(c.reply);
    const std::string id = AddMessageToDB("20260101120000", "[SMS:+1]", {c.name}, mtText, "Outbox");
    auto run = Start({}, Environment());
    ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == 1; }));
    run->terminate();
    EXPECT_EQ(Finish(*run, 60000), 0);
    EXPECT_EQ(SendRequests().size(), 1u);
    TMessageType m;
    for (const auto& message : Messages())
      if (message.ID == id) m = message;
    ASSERT_EQ(m.ID, id);
    // Handed over and never answered: may have been sent, never "failed".
    EXPECT_EQ(m.Sent, c.sent ? msSent : msMayHaveBeenSent) << m.Receipt;
    EXPECT_EQ(m.Folder, "Sent");
    if (!c.sent) {
      EXPECT_EQ(m.Receipt.rfind("May have been sent: do not send it again. ", 0), 0u) << m.Receipt;
    }
    EXPECT_NE(m.Receipt.find(c.receipt), std::string::npos) << m.Receipt;
    EXPECT_EQ(m.Receipt.find("Check the gateway's address"), std::string::npos) << m.Receipt;
  }
}
