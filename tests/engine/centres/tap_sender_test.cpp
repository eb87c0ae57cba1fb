// The TAP sender against a simulated modem and TAP centre, which checks
// each block's checksum the 7-bit way and records the bytes it received.
#include <QCoreApplication>
#include <QMetaObject>

#include "common/globals.h"
#include "common/language.h"
#include "engine/centres/dialup_connection.h"
#include "tests/engine/centres/centre_session.h"
#include "tests/peers/tap_centre.h"

namespace centres {
namespace {

using peers::TapCentre;

class TapSession : public CentreSession {
 protected:
  std::shared_ptr<TapCentre> Centre(TapCentre::Script script, const std::string& dial = "CONNECT 9600") {
    centre_ = std::make_shared<TapCentre>(script);
    StartModem(centre_, dial);
    return centre_;
  }
  bool Send(const std::string& pager, const std::string& message,
            const std::string& password = "PW4711") {
    return sender_->SendAlphaNumPagerMsgXIO(Device(), 1, kService, kServiceNumber, password, pager,
                                            message, kComSettings, "");
  }
  void ExpectConnectionEnded(int connections = 1) {
    EXPECT_FALSE(link_->IsOpen());
    EXPECT_FALSE(sender_->PagerServiceOpen());
    EXPECT_EQ(ConnectionsEnded(), connections);
  }
  std::shared_ptr<TapCentre> centre_;
};

TEST_F(TapSession, PageIsAcceptedWithItsBlockCheckedTheSevenBitWay) {
  Centre({});
  // A control character becomes a blank.
  ASSERT_TRUE(Send("+1 (23)", "cafe\rok")) << sender_->GetPagerReceipt();

  EXPECT_EQ(sender_->GetPagerReceipt().rfind(GetMsgText("msgMsgSent") + " => " + kService + " @ ", 0),
            0u);
  EXPECT_EQ(centre_->WakeUps(), 1);
  EXPECT_EQ(centre_->Logins(), std::vector<std::string>{"\x1BPG1PW4711"});
  const auto blocks = centre_->Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_TRUE(blocks[0].checksumOk) << blocks[0].checksum;
  EXPECT_EQ(blocks[0].pager, "+123");
  EXPECT_EQ(blocks[0].message, "cafe ok");
  ExpectConnectionEnded();
  const std::string log = SessionLogText(), trace = dir_->Read("SERIAL.TRC");
  EXPECT_EQ(log.find("PW4711"), std::string::npos);
  EXPECT_NE(log.find("****"), std::string::npos);
  EXPECT_NE(trace.find("PG1"), std::string::npos);
  EXPECT_EQ(trace.find("PW4711"), std::string::npos);
}

// The line has seven data bits: a page with a letter beyond ASCII would
// arrive changed, so it is not sent (a page queued before the link changed).
TEST_F(TapSession, APageBeyondSevenBitAsciiIsNeitherDialledNorSent) {
  Centre({});
  EXPECT_FALSE(Send("123", "Gr\xFC\xDF" "e"));
  EXPECT_NE(sender_->GetPagerReceipt().find(GetMsgText("msgTextNotInCharacterSet")), std::string::npos)
      << sender_->GetPagerReceipt();
  EXPECT_EQ(centre_->WakeUps(), 0);
  EXPECT_TRUE(centre_->Blocks().empty());
}

TEST_F(TapSession, PromptOnTheThirdWakeUpAndAnEmptyPassword) {
  Centre({.idOnWakeUp = 3});
  ASSERT_TRUE(Send("123", "ABC", "")) << sender_->GetPagerReceipt();
  EXPECT_EQ(centre_->WakeUps(), 3);
  EXPECT_EQ(centre_->Logins(), std::vector<std::string>{"\x1BPG1"});
  ASSERT_EQ(centre_->Blocks().size(), 1u);
  EXPECT_EQ(centre_->Blocks()[0].raw, "\x02" "123\rABC\r\x03" "17;\r");
}

struct FailureCase {
  const char* name;
  TapCentre::Script script;
  std::string dialResult;
  std::string key;
  size_t blocks;  // blocks the centre should have received
  int connectionsEnded;  // 0: the dial failed, the port was only closed
  bool handedOver = false;  // the page left: from then on only the centre's NAK or RS refuses it
  bool refused = false;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class TapFailures : public TapSession, public testing::WithParamInterface<FailureCase> {};

TEST_P(TapFailures, EndWithTheirResultTextAndAClosedPort) {
  const FailureCase& c = GetParam();
  Centre(c.script, c.dialResult);
  EXPECT_FALSE(Send("123", "ABC"));
  EXPECT_EQ(sender_->GetPagerReceipt(), Result(c.key, kService));
  EXPECT_EQ(sender_->HandedOver(), c.handedOver);
  EXPECT_EQ(sender_->PeerRefused(), c.refused);
  EXPECT_EQ(centre_->Blocks().size(), c.blocks);
  ExpectConnectionEnded(c.connectionsEnded);
  EXPECT_NE(SessionLogText().find(sender_->GetPagerReceipt()), std::string::npos);
}

using Login = TapCentre::Login;
using Block = TapCentre::Block;
INSTANTIATE_TEST_SUITE_P(
    ByWayOut, TapFailures,
    testing::Values(
        FailureCase{"BlockNak", {1, Login::kAck, Block::kNak}, "CONNECT", "msgSMSCenterMsgNotACK", 1, 1, true,
                    true},
        FailureCase{"BlockNotOk", {1, Login::kAck, Block::kNotOk}, "CONNECT", "msgSMSCenterMsgNotACK",
                    1, 1, true, true},
        // A page handed over and not answered may have been sent.
        FailureCase{"BlockUnanswered", {1, Login::kAck, Block::kSilent}, "CONNECT",
                    "msgCentreNoAnswerAfterHandOver", 1, 1, true, false},
        FailureCase{"LoginNak", {1, Login::kNak, Block::kAck}, "CONNECT", "msgSMSCenterWrongResponse",
                    0, 1},
        FailureCase{"LoginUnanswered", {1, Login::kSilent, Block::kAck}, "CONNECT",
                    "msgSMSCenterWrongResponse", 0, 1},
        FailureCase{"DialFailed", {1, Login::kAck, Block::kAck}, "NO CARRIER",
                    "msgSMSCenterNotRespond", 0, 0}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(TapSession, NoPromptCostsSixWakeUps) {
  Centre({.idOnWakeUp = 0});
  EXPECT_FALSE(Send("123", "ABC"));
  EXPECT_EQ(sender_->GetPagerReceipt(), Result("msgSMSCenterNotRespond", kService));
  EXPECT_EQ(centre_->WakeUps(), 6);
  EXPECT_TRUE(centre_->Logins().empty());
  ExpectConnectionEnded();
}

// Quitting during the wake-ups stops them at once: the centre sees one, and
// the login that follows fails without waiting for the centre. The prompt
// wait is long, so the first wake-up is still waiting when the flag lands
// however late the centre reads it; the flag ends that wait at once.
TEST_F(TapSession, AppTerminatingStopsTheWakeUps) {
  SetCentreReplyTimeoutScale(10);
  auto centre = std::make_shared<TapCentre>(TapCentre::Script{.idOnWakeUp = 0, .login = TapCentre::Login::kSilent});
  // The flag is set on the GUI thread, as quitting would, while the sender waits;
  // the log-in goes unanswered, so however late the flag lands the log-in fails.
  auto tripwire = std::make_shared<peers::FunctionHandler>(
      [centre](const std::string& unit, peers::PeerReply& reply) {
        if (unit == "\r")
          QMetaObject::invokeMethod(
              QCoreApplication::instance(), [] { AppTerminating = true; }, Qt::QueuedConnection);
        centre->OnUnit(unit, reply);
      });
  centre_ = centre;
  StartModem(tripwire);
  EXPECT_FALSE(Send("123", "ABC"));
  EXPECT_EQ(centre->WakeUps(), 1);
  EXPECT_EQ(sender_->GetPagerReceipt(), Result("msgSMSCenterWrongResponse", kService));
  ExpectConnectionEnded();
}

}  // namespace
}  // namespace centres
