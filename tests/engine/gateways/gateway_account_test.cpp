// The gateway account key and the two account requests.
#include <gtest/gtest.h>

#include <regex>

#include "common/globals.h"
#include "common/settings.h"
#include "engine/gateways/gateway_account.h"
#include "engine/internet/inet_com.h"
#include "tests/engine/gateways/fake_facts.h"
#include "tests/engine/internet/inet_test_util.h"
#include "tests/peers/http_test_server.h"
#include "tests/support/test_support.h"

namespace {

// The tests rewrite the facts' name_ and volume_ between calls, and the results show that the
// identity and the key read them afresh each time.
class GatewayAccountTest : public testing::Test {
 protected:
  testsupport::TempDir dir;
  FakeFacts facts{"VELMIRAHOST1234", 0x1234ABCD};
};

// The identity is the computer name cut or space-padded to nine characters, then "@", then the
// volume as eight upper-case hex digits. An empty name stands as COMPUTER, and volume 0 as eight X
// characters.
TEST_F(GatewayAccountTest, MachineIdentityIsNameCutOrPaddedToNineAndTheVolume) {
  struct Case {
    std::string name;
    uint32_t volume;
    std::string identity;
  } cases[] = {
      {"VELMIRAHOST1234", 0x1234ABCD, "VELMIRAHO@1234ABCD"},
      {"PC04", 0x00000A0B, "PC04     @00000A0B"},
      {"", 0xFFFFFFFF, "COMPUTER @FFFFFFFF"},
      {"BOX", 0, "BOX      @XXXXXXXX"},  // the system could not tell
  };
  for (const Case& c : cases) {
    facts.name_ = c.name;
    facts.volume_ = c.volume;
    EXPECT_EQ(GetMachineID(), c.identity);
  }
}

// Vectors worked out independently of this code from the key's definition.
TEST_F(GatewayAccountTest, KeyMatchesKnownAnswersForGivenConstantsAndFacts) {
  EXPECT_EQ(GetGatewayAccountKey(), "C7CAE2EEEE0618253F3F576F71738597A5BFD7DBEDFC0D27474F");
  facts.name_ = "";
  facts.volume_ = 0xFFFFFFFF;
  EXPECT_EQ(GetGatewayAccountKey(), "C7CAE2DBF8071B3141436140718899AAB7C4DBDEEF001127474F");
  // Settings that cannot make a key of the right form leave the defaults in force.
  WriteSetting("ScrambleTable", "1,2,3");
  WriteSetting("AccountKeyPrefix", "TOOLONG");
  EXPECT_EQ(GetGatewayAccountKey(), "C7CAE2DBF8071B3141436140718899AAB7C4DBDEEF001127474F");

  // With all four settings valid, the key follows them and the new facts. Each setting is written
  // before the call that reads it.
  facts.name_ = "PC4";
  facts.volume_ = 0;
  WriteSetting("AccountKeyPrefix", "ABC");
  WriteSetting("AccountKeySuffix", "XYZ");
  WriteSetting("ScrambleTable", "256,257,258,259,260,261,262,263,264,265,266,267,268,269,270,271");
  WriteSetting("ScrambleConstant", "250");
  EXPECT_EQ(GetGatewayAccountKey(), "3B3D3F4D4133202122232425465F606152535455563737595B5D");
}

TEST_F(GatewayAccountTest, KeyIsStableAndChangesOnlyWithTheMachine) {
  const std::string key = GetGatewayAccountKey();
  EXPECT_TRUE(std::regex_match(key, std::regex("[0-9A-F]{52}")));
  EXPECT_EQ(GetGatewayAccountKey(), key);
  // The identity keeps only the name's first nine characters, so a change after them keeps the
  // key, while a change in the ninth character or in the volume alters it.
  facts.name_ = "VELMIRAHOST9999";  // differs after the ninth character only
  EXPECT_EQ(GetGatewayAccountKey(), key);
  facts.name_ = "VELMIRAHX";
  EXPECT_NE(GetGatewayAccountKey(), key);
  facts.name_ = "VELMIRAHOST1234";
  facts.volume_ = 0x1234ABCE;
  EXPECT_NE(GetGatewayAccountKey(), key);
}

TEST_F(GatewayAccountTest, ScrambleAddsTheRepeatingKeyBytewise) {
  // Entries may be decimal or hex. The sixteenth is larger than a byte, and the sum is taken
  // modulo 256: 0x10FF + 1 leaves 0 in the low byte.
  WriteSetting("ScrambleTable", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,0x10FF");
  WriteSetting("ScrambleConstant", "1");
  // Key bytes 1..15 and 0 (0xFF + 1 wraps); the 17th character starts again.
  EXPECT_EQ(ScrambleText(std::string(17, 'A')),
            std::string("BCDEFGHIJKLMNOPAB"));
  // Adding a text byte wraps as well: 0xFF plus key byte 1 gives 0x00.
  EXPECT_EQ(ScrambleText(std::string("\xFF", 1)), std::string("\x00", 1));
  EXPECT_EQ(ScrambleText(""), "");
}

class GatewayRequestsTest : public GatewayAccountTest {
 protected:
  GatewayRequestsTest() {
    // Sends every request for that host on port 80 to the local test server. The destructor
    // removes this routing and turns DebugMode off again.
    TINETCom::SetConnectTo({server.ConnectToEntry("www.kzqnet.example", 80)});
  }
  ~GatewayRequestsTest() override {
    TINETCom::SetConnectTo({});
    DebugMode = false;
  }
  testpeers::HttpTestServer server;
  TINETCom link{0};
};

TEST_F(GatewayRequestsTest, CreditsAreTheWholeNumberTheGatewayAnswers) {
  struct Case {
    int status;
    std::string reply;
    int credits;
  } cases[] = {
      {200, "250", 250}, {200, "250\r\n", 250}, {200, "2.5", 0},
      {200, "", 0},      {200, "none", 0},      {500, "250", 0},
  };
  // DebugMode puts the request into the session log, where the password may appear only as ****.
  DebugMode = true;
  const std::string key = GetGatewayAccountKey();
  for (const Case& c : cases) {
    // Starting from -1 shows that every case, failures included, writes the credits. A whole
    // number, with or without a line end, is taken. A decimal, an empty or worded reply, or a 500
    // status gives 0.
    GatewayCredits = -1;
    server.SetReply("/cgi-bin/sendsms.pl", {c.status, c.reply});
    GetGatewayCredits(link);
    EXPECT_EQ(GatewayCredits, c.credits) << c.reply;
  }
  EXPECT_EQ(server.RequestLines().at(0),
            "GET /cgi-bin/sendsms.pl?action=GetCredits&password=" + key + " HTTP/1.1");
  const std::string log = ReadSessionLog();
  EXPECT_NE(log.find("action=GetCredits&password=****"), std::string::npos);
  EXPECT_EQ(log.find(key), std::string::npos);
}

TEST_F(GatewayRequestsTest, DeliveryReportsAreThePageWithoutAccountParameters) {
  // A 200 reply's page comes back verbatim, the request carries no query string, and a 404 gives
  // an empty page.
  server.SetReply("/cgi-bin/ReturnSMSDeliveryReport.php", {200, "77:1:\n78:2:expired\n"});
  EXPECT_EQ(GetDeliveryReports(link), "77:1:\n78:2:expired\n");
  EXPECT_EQ(server.RequestLines(),
            std::vector<std::string>{"GET /cgi-bin/ReturnSMSDeliveryReport.php HTTP/1.1"});
  server.SetReply("/cgi-bin/ReturnSMSDeliveryReport.php", {404, "gone"});
  EXPECT_EQ(GetDeliveryReports(link), "");
}

TEST_F(GatewayAccountTest, OnlyTheMakersOwnServiceRecordGetsTheKey) {
  // The host must match in full, not only as a prefix, and the service name is compared
  // case-sensitively.
  EXPECT_TRUE(IsMakersGatewayService("www.kzqnet.example", "kzqnet"));
  EXPECT_FALSE(IsMakersGatewayService("www.kzqnet.example.evil.test", "kzqnet"));
  EXPECT_FALSE(IsMakersGatewayService("sms.kzqnet.other", "kzqnet"));
  EXPECT_FALSE(IsMakersGatewayService("www.kzqnet.example", "KZQNET"));
}

}  // namespace
