// Command-line sends through dial-up centres: a simulated modem on a
// pseudo-terminal with a UCP or a TAP centre behind it.
#include <functional>

#include "tests/app/app_fixture.h"
#include "tests/peers/dialup_modem.h"
#include "tests/peers/tap_centre.h"
#include "tests/peers/ucp_centre.h"

TEST_F(AppTest, TextThroughADialupCentreIsSentAndFiled) {
  std::shared_ptr<peers::UcpCentre> ucp;
  std::shared_ptr<peers::TapCentre> tap;
  struct Case {
    const char* name;
    int protocol;
    std::function<std::shared_ptr<peers::PeerHandler>()> makeCentre;
    std::function<std::string()> seen;  // "number|message" as the centre read them
    std::string expected;
  } cases[] = {
      {"UCP", spUCP,
       [&] { return ucp = std::make_shared<peers::UcpCentre>(peers::UcpCentre::Answer::kAck); },
       [&] {
         const auto frames = ucp->Frames();
         if (frames.empty() || !frames.back().valid) return std::string("no valid frame");
         // A plain text to a service without a sender ID goes as operation 01.
         return peers::UcpField(frames.back(), "AdC") + "|" + peers::UcpField(frames.back(), "AMsg");
       },
       // "hello centre" in the centre's hex form.
       "004412345|68656C6C6F2063656E747265"},
      {"TAP", spXIO, [&] { return tap = std::make_shared<peers::TapCentre>(peers::TapCentre::Script{}); },
       [&] {
         const auto blocks = tap->Blocks();
         if (blocks.empty() || !blocks.back().checksumOk) return std::string("no valid block");
         return blocks.back().pager + "|" + blocks.back().message;
       },
       "+4412345|hello centre"},
  };
  for (const auto& c : cases) {
    auto modem = std::make_shared<peers::DialupModem>(c.makeCentre());
    peers::PtySimulator line(modem);
    DBDeleteRecord(fDB->DBPagerService, "Centre");
    TPagerService s;
    s.ServiceName = "Centre";
    s.AccessID = "0800555";
    s.AccessPassword = "secret";
    s.Parameter1 = "9600,N,8,1";
    s.Protocol = c.protocol;
    s.Capability = "0000000";
    AddService(s);
    Configure(ltModem, "Centre", "", 0, line.DevicePath());

    EXPECT_EQ(Run({"SMST", "[SMS:+4412345]", "hello", "centre"}), 0) << c.name;
    EXPECT_EQ(modem->Dialled(), std::vector<std::string>{"0800555"}) << c.name;
    EXPECT_EQ(c.seen(), c.expected) << c.name;
    const auto messages = Messages();
    ASSERT_FALSE(messages.empty()) << c.name;
    EXPECT_EQ(messages.back().Sent, msSent) << c.name << ": " << messages.back().Receipt;
    EXPECT_EQ(messages.back().Folder, "Sent") << c.name;
  }
  EXPECT_TRUE(SendRequests().empty());
  // The centre's password crossed the line but never reached the log.
  EXPECT_EQ(Log().find("secret"), std::string::npos);
}
