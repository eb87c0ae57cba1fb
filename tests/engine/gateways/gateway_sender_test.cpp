// The internet gateway sender: the request line each template, message type
// and keyword gives, and the verdict on each reply.
#include <gtest/gtest.h>

#include <regex>

#include "common/settings.h"
#include "engine/gateways/gateway_template.h"
#include "storage/records.h"
#include "tests/engine/gateways/gateway_fixture.h"
#include "tests/engine/internet/inet_test_util.h"

namespace {

// Registers one service per keyword under test on the routed hosts. Every path answers "ID: 1"
// unless a case sets its own reply.
class GatewaySenderTest : public GatewayFixture {
 protected:
  GatewaySenderTest() {
    // The request line holds only the path and query, so the stored port never shows in the
    // compared targets.
    AddService("Plain", "gw.test:8080", "");
    AddService("DelPlus", "gw.test", "DELPLUS");
    AddService("NoPic", "gw.test", "NOPICMSG");
    AddService("ClearLogo", "gw.test", "CLEARLOGO");
    AddService("NoOperator", "gw.test", "NOOPERATOR");
    AddService("ReqFeat", "gw.test", "REQ_FEAT32");
    // A service on the maker's gateway host. Its requests gain "&cp=1252&NT=1", and its replies
    // are read as numeric codes or message IDs.
    AddService("Kzq", "sms.kzqnet.example", "");
    // The two shipped services each get the text in the character set they read, as the last three
    // cases expect.
    AddService("Infobip", "api.infobip.test", "");
    AddService("Clickatell", "api.clickatell.com", "");
    server.SetDefaultReply({200, "ID: 1"});
  }
};

// The first three keys filled with the access ID "me", the API value "42" and the password "p&#=
// w" percent-encoded: & as %26, # as %23, = as %3D and the space as %20.
const std::string kCommon = "user=me&api=42&pw=p%26%23%3D%20w";

TEST_F(GatewaySenderTest, RequestLineFollowsTemplateTypeAndKeywords) {
  // Number cleaning: spaces and brackets are dropped and "+" is encoded, so "+49 (170) 123"
  // becomes %2B49170123. With DELPLUS the plus and the zeros after it go as well, so "+0049 170"
  // becomes 49170. A number holding "&to=" is encoded whole, so it cannot add a parameter.
  struct Case {
    // Text and flash go under text= on the first path, ring tones under tone= on the second, and
    // pictures and logos as hex under data= on the third. For a logo, the first six digits become
    // op= unless NOOPERATOR is set. With CLEARLOGO, the logo beginning 00F000 turns into the
    // different request the case shows.
    std::string service, host, number, message, picture;
    int type;
    // from= appears only for text and flash, and only when the sender ID is asked for. REQ_FEAT32
    // adds req_feat=32 under that same condition, for tones too. A picture's caption goes under
    // text= unless NOPICMSG is set.
    bool senderId;
    // Message bytes are read as Windows-1252. One shipped service gets UTF-8, so 0x80 becomes
    // %E2%82%AC. The other gets the bytes unchanged, except that a flash holding a character
    // outside Latin-1 goes as four-digit UCS-2 hex with unicode=1: "5" and the euro sign give
    // 003520AC.
    std::string target;  // the request line between "GET " and " HTTP/1.1"
  } cases[] = {
      {"Plain", "gw.test:8080", "+49 (170) 123", "Hi & bye\n\xE7\xE9", "", mtText, true,
       "/send.php?" + kCommon + "&to=%2B49170123&type=text&text=Hi%20%26%20bye%0A%E7%E9"
       "&from=Bob%20%26%20Co"},
      {"Plain", "gw.test", "123", "Hi", "", mtText, false,
       "/send.php?" + kCommon + "&to=123&type=text&text=Hi"},
      {"Plain", "gw.test", "123", "Hi", "", mtFlash, true,
       "/send.php?" + kCommon + "&to=123&type=flash&text=Hi&from=Bob%20%26%20Co&flash=1"},
      {"Plain", "gw.test", "123", "tune:d=4", "", mtRingTone, true,
       "/tone.php?" + kCommon + "&to=123&type=tone&tone=tune%3Ad%3D4"},
      {"Plain", "gw.test", "123", "ABCD01", "Hello you", mtPicture, true,
       "/bin.php?" + kCommon + "&to=123&type=pic&data=ABCD01&text=Hello%20you"},
      {"NoPic", "gw.test", "123", "ABCD01", "Hello you", mtPicture, false,
       "/bin.php?" + kCommon + "&to=123&type=pic&data=ABCD01"},
      {"Plain", "gw.test", "123", "2620030A1B", "", mtLogo, false,
       "/bin.php?" + kCommon + "&to=123&type=oplogo&op=262003&data=0A1B"},
      {"NoOperator", "gw.test", "123", "2620030A1B", "", mtLogo, false,
       "/bin.php?" + kCommon + "&to=123&type=oplogo&data=0A1B"},
      {"ClearLogo", "gw.test", "123", "00F0000A1B", "", mtLogo, false,
       "/bin.php?" + kCommon + "&to=123&msg_type=SMS_NOKIA_CLEAN&text=00"},
      {"ClearLogo", "gw.test", "123", "2620030A1B", "", mtLogo, false,
       "/bin.php?" + kCommon + "&to=123&type=oplogo&op=262003&data=0A1B"},
      {"Plain", "gw.test", "123", "0A1B", "", mtGroupLogo, false,
       "/bin.php?" + kCommon + "&to=123&type=grplogo&data=0A1B"},
      {"DelPlus", "gw.test", "+0049 170", "Hi", "", mtText, false,
       "/send.php?" + kCommon + "&to=49170&type=text&text=Hi"},
      {"Plain", "gw.test", "+0049 170", "Hi", "", mtText, false,
       "/send.php?" + kCommon + "&to=%2B0049170&type=text&text=Hi"},
      {"ReqFeat", "gw.test", "123", "Hi", "", mtText, true,
       "/send.php?" + kCommon + "&to=123&type=text&text=Hi&from=Bob%20%26%20Co&req_feat=32"},
      {"ReqFeat", "gw.test", "123", "tune", "", mtRingTone, true,
       "/tone.php?" + kCommon + "&to=123&type=tone&tone=tune&req_feat=32"},
      {"ReqFeat", "gw.test", "123", "Hi", "", mtText, false,
       "/send.php?" + kCommon + "&to=123&type=text&text=Hi"},
      {"Kzq", "sms.kzqnet.example", "123", "Hi", "", mtText, false,
       "/send.php?" + kCommon + "&to=123&type=text&text=Hi&cp=1252&NT=1"},
      {"Plain", "gw.test", "1&to=666", "Hi", "", mtText, false,
       "/send.php?" + kCommon + "&to=1%26to%3D666&type=text&text=Hi"},
      // Each shipped service gets the text in the character set it reads.
      {"Infobip", "api.infobip.test", "123", "Gr\xFC\xDF" "e \x80", "", mtText, true,
       "/send.php?" + kCommon + "&to=123&type=text&text=Gr%C3%BC%C3%9Fe%20%E2%82%AC&from=Bob%20%26%20Co"},
      {"Clickatell", "api.clickatell.com", "123", "Gr\xFC\xDF" "e", "", mtText, false,
       "/send.php?" + kCommon + "&to=123&type=text&text=Gr%FC%DFe"},
      {"Clickatell", "api.clickatell.com", "123", "5\x80", "", mtFlash, true,
       "/send.php?" + kCommon + "&to=123&type=flash&text=003520AC&unicode=1&from=Bob%20%26%20Co&flash=1"},
  };
  // Clearing the recorded requests first makes front() this case's own request. Every case sends
  // with the password that kCommon shows encoded.
  for (const Case& c : cases) {
    server.ClearRequests();
    EXPECT_TRUE(Send(c.service, c.host, c.number, c.message, c.type, "p&#= w", c.picture,
                     c.senderId))
        << c.target;
    ASSERT_FALSE(server.RequestLines().empty()) << c.target;
    EXPECT_EQ(server.RequestLines().front(), "GET " + c.target + " HTTP/1.1");
  }
}

TEST_F(GatewaySenderTest, ReplyDecidesAcceptanceAndResultText) {
  // The receipt carries the send time, so the expected texts are regular expressions. The time is
  // matched by this pattern, and literal dots, quotes and stars are escaped.
  const std::string stamp = "\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}";
  struct Case {
    std::string service, host;
    int status;
    std::string reply;
    bool accepted;
    // For a plain gateway, a 200 reply beginning "ID:", "Page accepted" or "ResultCode:0" accepts.
    // Any other 200 reply is not accepted and gets advice, with line ends shown as " , ". A
    // non-200 status refuses with its status and body. The password, raw or encoded, shows as
    // ****.
    std::string text;  // a pattern
  } cases[] = {
      {"Plain", "gw.test", 200, "ID: 7", true, "Sent => Plain @ " + stamp},
      {"Plain", "gw.test", 200, "Page accepted", true, "Sent => Plain @ " + stamp},
      {"Plain", "gw.test", 200, "ResultCode:0\tok", true, "Sent => Plain @ " + stamp},
      {"Plain", "gw.test", 200, "OK\r\nmore", false, "The gateway answered: \"OK , more\"\\. The message may have been accepted: if this reply means so, put its beginning into the service's field Accepted Reply =>Plain"},
      {"Plain", "gw.test", 200, "refused", false, "The gateway answered: \"refused\"\\. The message may have been accepted: if this reply means so, put its beginning into the service's field Accepted Reply =>Plain"},
      {"Plain", "gw.test", 200, "", false, "The gateway answered: \"\"\\. The message may have been accepted: if this reply means so, put its beginning into the service's field Accepted Reply =>Plain"},
      {"Plain", "gw.test", 404, "ID: 7", false, "The gateway did not take the message: HTTP status 404: ID: 7 =>Plain"},
      {"Plain", "gw.test", 500, "ID: 7", false, "The gateway did not take the message: HTTP status 500: ID: 7 =>Plain"},
      {"Plain", "gw.test", 401, "ID: 7", false, "The gateway did not take the message: HTTP status 401: ID: 7 =>Plain"},
      {"Plain", "gw.test", 200, "bad login p&#= w\nfor p%26%23%3D%20w", false,
       "The gateway answered: \"bad login \\*\\*\\*\\*, for \\*\\*\\*\\*\"\\. The message may have been accepted: if this reply means so, put its beginning into the service's field Accepted Reply =>Plain"},
      {"Kzq", "sms.kzqnet.example", 200, "-5", false,
       "No answer\\. Server: INVALID_USER_OR_PASSWORD =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "-33\r\n", false,
       "No answer\\. Server: NETWORK_NOTCOVERED =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "-42", false,
       "No answer\\. Server: Unspecified Error: -42 =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "", false, "No answer\\. Server: Unspecified Error:  =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "Error: busy", false,
       "No answer\\. Server: Unspecified Error: Error: busy =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "12345", true, "Sent => Kzq @ " + stamp + " MsgID=12345"},
      {"Kzq", "sms.kzqnet.example", 200, "MsgID=4711\r\n", true, "Sent => Kzq @ " + stamp + " MsgID=4711"},
      {"Kzq", "sms.kzqnet.example", 200, "ID: 9", true, "Sent => Kzq @ " + stamp},
      // Only a message ID confirms a message to the maker's gateway: a
      // sentence, a maintenance page or a zero is a refusal with its text.
      {"Kzq", "sms.kzqnet.example", 200, "Service temporarily unavailable", false,
       "No answer\\. Server: Unspecified Error: Service temporarily unavailable =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "<html>\n<body>Down for maintenance</body></html>", false,
       "No answer\\. Server: Unspecified Error: <html>, <body>Down for maintenance</body></html> =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "0", false, "No answer\\. Server: Unspecified Error: 0 =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "OK", false, "No answer\\. Server: Unspecified Error: OK =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "id=4711 queued", false,
       "No answer\\. Server: Unspecified Error: id=4711 queued =>Kzq"},
      // Its ID comes under its own field name only: another "name=value" is a refusal.
      {"Kzq", "sms.kzqnet.example", 200, "status=rejected", false,
       "No answer\\. Server: Unspecified Error: status=rejected =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "id=4711", false,
       "No answer\\. Server: Unspecified Error: id=4711 =>Kzq"},
      {"Kzq", "sms.kzqnet.example", 200, "msgid=4712", true, "Sent => Kzq @ " + stamp + " MsgID=4712"},
      {"Infobip", "api.infobip.test", 200, "id=991\r\n", true,
       "Sent => Infobip @ " + stamp + " MsgID=991"},
      // Infobip's XML results: status 0 with the message's ID accepts, any
      // other status refuses with the reply as the reason.
      {"Infobip", "api.infobip.test", 200,
       "<results>\n<result><status>0</status><messageid>768011221093</messageid>"
       "<destination>4412345</destination></result>\n</results>\n",
       true, "Sent => Infobip @ " + stamp + " MsgID=768011221093"},
      {"Infobip", "api.infobip.test", 200,
       "<results>\n<result><status>-2</status><messageid></messageid>"
       "<destination>4412345</destination></result>\n</results>",
       false,
       "No answer\\. Server: <results> <result><status>-2</status><messageid></messageid>"
       "<destination>4412345</destination></result> </results> =>Infobip"},
      {"Infobip", "api.infobip.test", 200, "<results><result><status>0</status></result></results>", false,
       "No answer\\. Server: <results><result><status>0</status></result></results> =>Infobip"},
      {"Infobip", "api.infobip.test", 200, "<html><body>Maintenance</body></html>", false,
       "No answer\\. Server: Unspecified Error: <html><body>Maintenance</body></html> =>Infobip"},
      {"Infobip", "api.infobip.test", 200, "", false, "No answer\\. Server: Unspecified Error:  =>Infobip"},
  };
  // The same sender serves every case, and its receipt is read right after each send.
  for (const Case& c : cases) {
    server.SetReply("/send.php", {c.status, c.reply});
    EXPECT_EQ(Send(c.service, c.host, "123", "Hi", mtText, "p&#= w"), c.accepted) << c.reply;
    // For the maker's gateway, a negative code becomes its name, e.g. -5 gives
    // INVALID_USER_OR_PASSWORD, and an unknown one such as -42 gives "Unspecified Error: -42". A
    // positive number, or a value after MsgID= or msgid=, accepts and is appended as MsgID. Zero,
    // words, "id=" and other fields refuse.
    EXPECT_TRUE(std::regex_match(sender.GetPagerReceipt(), std::regex(c.text)))
        << c.reply << " gave: " << sender.GetPagerReceipt();
  }
}

// A reply that is a message ID makes the sender ask the credits path next, so GatewayCredits goes
// from 0 to 41 and a second request appears. An acceptance without an ID asks nothing more.
TEST_F(GatewaySenderTest, AcceptedByANumericCodeGatewayRefreshesTheCredits) {
  server.SetReply("/send.php", {200, "777"});
  server.SetReply("/cgi-bin/sendsms.pl", {200, "41"});
  GatewayCredits = 0;
  EXPECT_TRUE(Send("Kzq", "sms.kzqnet.example", "123", "Hi", mtText));
  EXPECT_EQ(GatewayCredits, 41);
  ASSERT_EQ(server.RequestLines().size(), 2u);
  // rfind with start 0 only tests that the second request line begins with the credits query.
  EXPECT_EQ(server.RequestLines()[1].rfind("GET /cgi-bin/sendsms.pl?action=GetCredits&password=", 0),
            0u);

  server.ClearRequests();
  server.SetReply("/send.php", {200, "ID: 5"});
  EXPECT_TRUE(Send("Kzq", "sms.kzqnet.example", "123", "Hi", mtText));
  EXPECT_EQ(server.RequestLines().size(), 1u);  // no message ID, no refresh
}

// What the failure of a delivered request means: a missing, cut, empty or
// endless answer leaves the message handed over (it may have been sent);
// an error status or the gateway's own error code is its refusal; a
// request that never reached the gateway hands nothing over and says what
// to check.
TEST_F(GatewaySenderTest, AFailedRequestIsARefusalOnlyWhenTheGatewaySaysSo) {
  // Short limits keep the stalled case from waiting long.
  WriteSetting("InetConnectTimeoutMs", "2000");
  WriteSetting("InetTransferTimeoutMs", "1000");
  testpeers::HttpReply stalled{200, "", /*stall=*/true};
  testpeers::HttpReply cut{200, "ID: 7\r\nand more"};
  // The body stops after five bytes, exactly "ID: 7", so the first line arrives without its line
  // end or the rest.
  cut.cutBodyAfter = 5;
  testpeers::HttpReply nothing{200, "ID: 7"};
  nothing.closeAtOnce = true;
  testpeers::HttpReply endless{200, "ID: 7\r\n"};
  // The body never ends, and the expected text shows that reading gives up beyond 65536 bytes.
  endless.endless = true;
  // Whether PeerRefused should hold after the send. Every case in the table expects the message
  // handed over.
  enum Outcome { kMayHaveBeenSent, kRefused };
  struct Case {
    const char* name;
    std::string service, host;
    testpeers::HttpReply reply;
    Outcome outcome;
    std::string text;  // a pattern
  } cases[] = {
      {"no answer in time", "Plain", "gw.test", stalled, kMayHaveBeenSent,
       "No answer from the gateway in time after the request \\(.*timed out.*\\) =>Plain"},
      {"body cut after its first line", "Plain", "gw.test", cut, kMayHaveBeenSent,
       "The gateway's reply broke off or could not be read whole \\(.+\\) =>Plain"},
      {"closed without an answer", "Plain", "gw.test", nothing, kMayHaveBeenSent,
       "The gateway's reply broke off or could not be read whole \\(.+\\) =>Plain"},
      {"endless", "Plain", "gw.test", endless, kMayHaveBeenSent,
       "The gateway's reply broke off or could not be read whole \\(the reply is longer than 65536 bytes\\) =>Plain"},
      {"error status", "Plain", "gw.test", {503, "busy"}, kRefused,
       "The gateway did not take the message: HTTP status 503: busy =>Plain"},
      {"the maker's gateway's error code", "Kzq", "sms.kzqnet.example", {200, "-99"}, kRefused,
       "No answer\\. Server: NO_MORE_CREDITS_AVAILABLE =>Kzq"},
      {"Infobip's error status", "Infobip", "api.infobip.test",
       {200, "<results><result><status>-5</status><messageid></messageid></result></results>"}, kRefused,
       "No answer\\. Server: <results>.*=>Infobip"},
      {"the maker's gateway's words", "Kzq", "sms.kzqnet.example", {200, "Service temporarily unavailable"},
       kMayHaveBeenSent, "No answer\\. Server: Unspecified Error: Service temporarily unavailable =>Kzq"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetReply("/send.php", c.reply);
    // Starts each case afresh, so the handed-over and refused flags checked afterwards belong to
    // this send alone.
    sender.BeginSend();
    // A numeric error code from the maker's gateway refuses, but its words leave the message
    // possibly sent. An error status refuses. Broken, empty and endless replies only leave the
    // message handed over.
    EXPECT_FALSE(Send(c.service, c.host, "123", "Hi", mtText));
    EXPECT_TRUE(std::regex_match(sender.GetPagerReceipt(), std::regex(c.text))) << sender.GetPagerReceipt();
    EXPECT_TRUE(sender.HandedOver());
    EXPECT_EQ(sender.PeerRefused(), c.outcome == kRefused);
  }

  // Routes the host to a port nothing listens on, so no request leaves at all. Nothing is handed
  // over, and the receipt points to the address and the connection.
  TINETCom::SetConnectTo({"gw.test:80:127.0.0.1:" + std::to_string(RefusedPort())});
  sender.BeginSend();
  EXPECT_FALSE(Send("Plain", "gw.test", "123", "Hi", mtText));
  EXPECT_TRUE(std::regex_match(sender.GetPagerReceipt(),
                               std::regex("No answer: .*[Cc]onnect.*\\. Check the gateway's address in its service and the internet connection =>Plain")))
      << sender.GetPagerReceipt();
  EXPECT_FALSE(sender.HandedOver());
  EXPECT_FALSE(sender.PeerRefused());
}

TEST_F(GatewaySenderTest, PasswordNeverReachesTheLogInAnyForm) {
  // DebugMode logs the URL. The log must show pw=**** and contain the password neither raw nor
  // percent-encoded.
  DebugMode = true;
  EXPECT_TRUE(Send("Plain", "gw.test", "123", "Hi", mtText, "p&#= w"));
  const std::string log = ReadSessionLog();
  EXPECT_NE(log.find("URL: gw.test/send.php?user=me&api=42&pw=****&to=123"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("p&#= w"), std::string::npos);
  EXPECT_EQ(log.find("p%26%23%3D%20w"), std::string::npos);
}

// Only letters, digits and "-", ".", "_" and "~" stay as they are. Every other byte, including
// those above 127, becomes "%" and two upper-case hex digits, with no character-set conversion, so
// 0xE7 gives %E7. An empty text stays empty.
TEST(UrlEncodeMsgTest, EscapesEveryByteOutsideTheUnreservedSet) {
  EXPECT_EQ(URLEncodeMsg("\n\r&+%#= ,\t$/:;?@\"<>\xE7"),
            "%0A%0D%26%2B%25%23%3D%20%2C%09%24%2F%3A%3B%3F%40%22%3C%3E%E7");
  // Bytes above 127 and the other sub-delimiters too: no raw byte reaches the URL.
  EXPECT_EQ(URLEncodeMsg("Abc-'!*\xE9\xFC~\x85\x07._"), "Abc-%27%21%2A%E9%FC~%85%07._");
  EXPECT_EQ(URLEncodeMsg(""), "");
}

// Without a scheme, only the host is kept: ":8080" is dropped. With http or https, the scheme is
// lower-cased, the host keeps its case, the port stays and trailing slashes go.
// "httpgw.example:81" counts as a bare host.
TEST(GatewayTemplateTest, Parameter1WithASchemeKeepsItsPortAndWithoutOneIsABareHost) {
  struct Case {
    const char* parameter1;
    const char* base;
  } cases[] = {
      {"gw.example", "gw.example"},
      {"gw.example:8080", "gw.example"},  // as stored records always read
      {"127.0.0.1:8765", "127.0.0.1"},
      {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
      {"https://api.example.com:8443/", "https://api.example.com:8443"},
      {"HTTPS://API.example.com", "https://API.example.com"},
      {"Http://gw.example//", "http://gw.example"},
      {"httpgw.example:81", "httpgw.example"},  // a host that merely begins with "http"
      {"ftp://gw.example", "ftp"},
  };
  for (const Case& c : cases) EXPECT_EQ(GatewayBaseURL(c.parameter1), c.base) << c.parameter1;
}

// Only two fragments are given for seven slots, so slots 1 to 6 repeat "&b". Paths past the second
// take the last piece, here the key list. Each key after the first keeps its leading "&". The tail
// is what follows the ninth key, empty here because the list ends in "&".
TEST(GatewayTemplateTest, FewerSeparatorsRepeatTheLastPieceAndAnEmptyTailStaysEmpty) {
  const GatewayTemplate tpl =
      ParseGatewayTemplate("&a|&b", "/p1|/p2|u=&i=&p=&n=&t=&r=&d=&o=&s=&");
  EXPECT_EQ(tpl.fragments[0], "&a");
  for (int i = 1; i < 7; ++i) EXPECT_EQ(tpl.fragments[i], "&b") << i;
  EXPECT_EQ(tpl.paths[1], "/p2");
  EXPECT_EQ(tpl.paths[2], "u=&i=&p=&n=&t=&r=&d=&o=&s=&");  // the last piece repeats
  EXPECT_EQ(tpl.keys[0], "u=");
  EXPECT_EQ(tpl.keys[8], "&s=");
  EXPECT_EQ(tpl.tail, "");
}

}  // namespace
