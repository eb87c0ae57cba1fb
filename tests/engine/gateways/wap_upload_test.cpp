// The WAP download upload: the account request, the FTP upload of the file
// and its landing page, the link text; and the gateway sender's WAP path.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "common/settings.h"
#include "encoding/charset.h"
#include "engine/gateways/gateway_account.h"
#include "engine/gateways/gateway_template.h"
#include "engine/gateways/wap_upload.h"
#include "storage/records.h"
#include "tests/peers/ftp_peer.h"
#include "tests/engine/gateways/gateway_fixture.h"
#include "tests/engine/internet/inet_test_util.h"

namespace {

namespace fs = std::filesystem;

// The plain FTP peer has two accounts on the same folder. The "reader" account's extra field makes
// the peer refuse stores, as the refused-upload test shows. Every login is recorded in the events
// file that Logins() returns.
class WapUploadTest : public GatewayFixture {
 protected:
  WapUploadTest()
      : peer({"writer:w-pass:" + home.Path(), "reader:r-pass:" + home.Path() + ":elr"},
             events.File("events.txt")) {
    std::vector<std::string> entries = TINETCom::ConnectTo();
    entries.push_back(peer.ConnectToEntry("ftp.kzqnet.example"));
    TINETCom::SetConnectTo(entries);
    // The local name holds spaces and parentheses, and the bytes hold CR LF, 0x01 and 0xFF. This
    // lets a test check both name cleaning ("myfile1.txt") and a byte-exact transfer.
    dir.Write("my file (1).txt", "file bytes\r\n\x01\xFF");
    file = dir.File("my file (1).txt");
    server.SetReply("/cgi-bin/getupload.pl", {200, "writer:w-pass\n"});
    // The test server speaks plain FTP only.
    WriteSetting("FtpRequireTls", "0");
  }

  // The message carries the local path in and the link text out. The receipt keeps its "untouched"
  // starting value when the upload succeeds.
  bool Upload(std::string& message, const std::string& number, bool direct = false) {
    return WAPFileUploadHelper(sender, message, number, "Kzq", receipt, direct);
  }
  // Sorted, the page comes first: in "491701234_<ts>.htm" against "491701234_<ts>_myfile1.txt",
  // '.' sorts before '_'.
  std::vector<std::string> RemoteFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Logins() const { return events.Read("events.txt"); }

  testsupport::TempDir home{false};
  testsupport::TempDir events{false};
  FtpPeer peer;
  std::string file;
  std::string receipt = "untouched";
};

TEST_F(WapUploadTest, UploadsTheFileAndItsPageAndGivesTheLinkText) {
  DebugMode = true;
  std::string message = file;
  ASSERT_TRUE(Upload(message, "+49 170 1234")) << receipt;
  EXPECT_EQ(receipt, "untouched");
  // Exactly one HTTP request goes out: the account request carrying the gateway account key.
  EXPECT_EQ(server.RequestLines(),
            std::vector<std::string>{"GET /cgi-bin/getupload.pl?password=" +
                                     GetGatewayAccountKey() + " HTTP/1.1"});

  const std::vector<std::string> remote = RemoteFiles();
  ASSERT_EQ(remote.size(), 2u);
  std::smatch m;
  // Non-digits are dropped from the number, so "+49 170 1234" becomes "491701234". The
  // fourteen-digit stamp is captured whole and split into year, month, day, hour, minute and
  // second.
  ASSERT_TRUE(std::regex_match(remote[0], m,
                               std::regex("491701234_((\\d{4})(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d))\\.htm")))
      << remote[0];
  const std::string base = "491701234_" + m[1].str();
  EXPECT_EQ(remote[1], base + "_myfile1.txt");
  EXPECT_EQ(home.Read(base + "_myfile1.txt"), "file bytes\r\n\x01\xFF");
  // For example, 20261217060504 becomes "2026-12-17 06:05:04", the form the page shows.
  const std::string when = m[2].str() + "-" + m[3].str() + "-" + m[4].str() + " " + m[5].str() +
                           ":" + m[6].str() + ":" + m[7].str();
  EXPECT_EQ(home.Read(base + ".htm"),
            "<img src='http://www.kzqnet.example/upload/logo.gif' align='absmiddle'> provided by "
            "<a href='http://www.kzqnet.example'>www.kzqnet.example</a></p><p align='left'>This "
            "file has been uploaded for you by +49 170 1234 on " + when +
            "</p><p><a href='http://www.kzqnet.example/upload/" + base +
            "_myfile1.txt'>myfile1.txt</a></p>");
  // Without the direct flag, the link text wraps the page address as "Get ... now".
  EXPECT_EQ(message, "Get http://www.kzqnet.example/upload/" + base + ".htm now");

  // The page is built locally, but no ".htm" file may remain in the local folder afterwards.
  for (const auto& entry : fs::directory_iterator(dir.Path()))  // no page file left behind
    EXPECT_EQ(entry.path().extension().string() == ".htm", false) << entry.path();
  const std::string log = ReadSessionLog();
  // Neither the FTP password nor the account key may appear in the session log.
  EXPECT_EQ(log.find("w-pass"), std::string::npos);
  EXPECT_EQ(log.find(GetGatewayAccountKey()), std::string::npos);
}

// With the direct flag, csCyrillic yields the bare address. csGSM still yields the wrapped "Get
// ... now" text.
TEST_F(WapUploadTest, TheDirectLinkSendsTheBareAddressUnderATwoByteSet) {
  std::string message = file;
  SystemConfig.CharacterSet = csCyrillic;
  ASSERT_TRUE(Upload(message, "123", true));
  EXPECT_TRUE(std::regex_match(message,
                               std::regex("http://www\\.kzqnet\\.example/upload/123_\\d{14}\\.htm")))
      << message;
  message = file;
  SystemConfig.CharacterSet = csGSM;
  ASSERT_TRUE(Upload(message, "123", true));
  EXPECT_TRUE(std::regex_match(
      message, std::regex("Get http://www\\.kzqnet\\.example/upload/123_\\d{14}\\.htm now")));
}

// GatewayWebHost replaces the default web host in the link, whether the text is wrapped or bare.
TEST_F(WapUploadTest, TheLinkTextNamesTheConfiguredWebHost) {
  WriteSetting("GatewayWebHost", "files.kzqnet.test");
  struct Case {
    bool direct;
    int charSet;
    std::string pattern;  // the text sent
  } cases[] = {
      {false, csCyrillic, "Get http://files\\.kzqnet\\.test/upload/123_\\d{14}\\.htm now"},
      {true, csCyrillic, "http://files\\.kzqnet\\.test/upload/123_\\d{14}\\.htm"},
      {true, csGSM, "Get http://files\\.kzqnet\\.test/upload/123_\\d{14}\\.htm now"},
  };
  for (const Case& c : cases) {
    SystemConfig.CharacterSet = c.charSet;
    std::string message = file;
    ASSERT_TRUE(Upload(message, "123", c.direct)) << receipt;
    EXPECT_TRUE(std::regex_match(message, std::regex(c.pattern))) << message;
  }
}

// A missing local file fails first: the message is left as the path, the reason is "no file", and
// no HTTP request is made.
TEST_F(WapUploadTest, AMissingFileFailsBeforeAnyRequest) {
  std::string message = dir.File("gone.txt");
  EXPECT_FALSE(Upload(message, "123"));
  EXPECT_EQ(message, dir.File("gone.txt"));
  EXPECT_EQ(receipt, "Upload failed " + dir.File("gone.txt") + ", reason: no file => Kzq");
  EXPECT_TRUE(server.RequestLines().empty());
}

// A 404 names its status in the reason. Bodies without a colon, or with a second line, give no
// reason. In all three cases the receipt ends with "Check proxy.", no FTP login happens and
// nothing is stored.
TEST_F(WapUploadTest, AnUnusableAccountReplyFailsWithoutConnecting) {
  struct Case {
    testpeers::HttpReply reply;
    std::string receipt;
  } cases[] = {
      {{404, "writer:w-pass"}, "Upload failed " + file + ", reason: HTTP status 404 => Kzq. Check proxy."},
      {{200, "writer w-pass"}, "Upload failed " + file + " => Kzq. Check proxy."},
      {{200, "writer:w-pass\nx:y"}, "Upload failed " + file + " => Kzq. Check proxy."},
  };
  for (const Case& c : cases) {
    server.SetReply("/cgi-bin/getupload.pl", c.reply);
    std::string message = file;
    EXPECT_FALSE(Upload(message, "123")) << c.reply.body;
    EXPECT_EQ(message, file);
    EXPECT_EQ(receipt, c.receipt);
  }
  EXPECT_EQ(Logins(), "");
  EXPECT_TRUE(RemoteFiles().empty());
}

TEST_F(WapUploadTest, ARefusedUploadEndsTheSessionAndSaysSo) {
  // The reply ends in CR LF, which the parser accepts, so the reader account gets far enough to
  // log in.
  server.SetReply("/cgi-bin/getupload.pl", {200, "reader:r-pass\r\n"});
  std::string message = file;
  EXPECT_FALSE(Upload(message, "123"));
  // The server's own answer says why, in the receipt and the log.
  EXPECT_EQ(receipt, "Upload failed " + file + ", reason: 550 Not enough privileges. => Kzq. Check proxy.");
  EXPECT_NE(ReadSessionLog().find(receipt), std::string::npos);
  EXPECT_NE(Logins().find("login reader"), std::string::npos);
  // After the refused store, the FTP connection is closed, not left open.
  EXPECT_FALSE(link.FtpConnected());
}

TEST_F(WapUploadTest, ByDefaultTheUploadGoesOverTlsAndAServerWithoutItIsRefusedForThatReason) {
  // An empty value means the default, which requires TLS.
  WriteSetting("FtpRequireTls", "");  // the default
  // The plain server: no password goes out, and the result names the reason.
  std::string message = file;
  // The plain peer offers no TLS, so the upload stops before sending the password, and no login is
  // recorded.
  EXPECT_FALSE(Upload(message, "123"));
  EXPECT_EQ(receipt, "Upload failed " + file + ", reason: no TLS offered => Kzq");
  EXPECT_EQ(Logins(), "");

  // An FTPS server: the file and its page arrive over TLS.
  testsupport::TempDir tlsHome{false};
  testsupport::TempDir tlsEvents{false};
  FtpPeer tls({"writer:w-pass:" + tlsHome.Path()}, tlsEvents.File("events.txt"), {"ftp.kzqnet.example"});
  std::vector<std::string> entries;
  // The old mapping for the upload host is dropped so that the TLS peer's entry is the one used.
  for (const std::string& entry : TINETCom::ConnectTo())
    if (entry.rfind("ftp.kzqnet.example:", 0) != 0) entries.push_back(entry);
  entries.push_back(tls.ConnectToEntry("ftp.kzqnet.example"));
  TINETCom::SetConnectTo(entries);
  WriteSetting("InetCaFile", tls.CaFile());
  message = file;
  ASSERT_TRUE(Upload(message, "123")) << receipt;
  EXPECT_NE(tlsEvents.Read("events.txt").find("login writer"), std::string::npos);
  size_t stored = 0;
  for (const auto& entry : fs::directory_iterator(tlsHome.Path())) {
    ++stored;
    if (entry.path().extension() == ".txt") {
      EXPECT_EQ(tlsHome.Read(entry.path().filename().string()), "file bytes\r\n\x01\xFF");
    }
  }
  // Exactly the two files arrive: the page and the ".txt" file, whose bytes must match exactly.
  EXPECT_EQ(stored, 2u);
  // Nothing in the log reports a password sent in the clear.
  EXPECT_EQ(ReadSessionLog().find("in the clear"), std::string::npos);
}

// Only the first colon splits the reply, so "u:p:q" gives the password "p:q". One trailing LF or
// CR LF is allowed. An empty user, a missing colon, a second line, an empty extra line or a
// control byte is rejected.
TEST(WapUploadPiecesTest, AccountReplyMustBeOneCleanLine) {
  struct Case {
    std::string reply;
    bool ok;
    std::string user, password;
  } cases[] = {
      {"u:p", true, "u", "p"},          {"u:p\r\n", true, "u", "p"},
      {"u:p:q\n", true, "u", "p:q"},    {"", false, "", ""},
      {"up", false, "", ""},            {":p", false, "", ""},
      {"u:p\nx", false, "", ""},        {"u:p\x01", false, "", ""},
      {"u:p\n\n", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string user, password;
    EXPECT_EQ(wap_upload::ParseUploadAccount(c.reply, user, password), c.ok) << c.reply;
    if (c.ok) {
      EXPECT_EQ(user, c.user);
      EXPECT_EQ(password, c.password);
    }
  }
}

TEST(WapUploadPiecesTest, NamesAreCleanedAndThePageEscapesWhatItShows) {
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
  when.tm_year = 126, when.tm_mon = 11, when.tm_mday = 17, when.tm_hour = 6, when.tm_min = 5,
  when.tm_sec = 4;
  // Only digits of the number are kept: "+49 (170) 55" becomes "4917055".
  EXPECT_EQ(wap_upload::BaseName("+49 (170) 55", when), "4917055_20261217060504");
  // Only the last path part is kept, whether split by '/' or '\\'. Spaces, parentheses, '&' and
  // '=' are dropped, so "a (b)&c=d.gif" becomes "abcd.gif".
  EXPECT_EQ(wap_upload::FileName("/home/u/My Pics/a (b)&c=d.gif"), "abcd.gif");
  EXPECT_EQ(wap_upload::FileName("C:\\Docs\\x y.jpg"), "xy.jpg");
  const std::string page =
      wap_upload::LandingPage("w.test", "<b>&1", when, "1_20261217060504_it's.gif", "it's.gif");
  // Text shown on the page is HTML-escaped, so "<b>&1" appears as "&lt;b&gt;&amp;1".
  EXPECT_NE(page.find("uploaded for you by &lt;b&gt;&amp;1 on 2026-12-17 06:05:04</p>"),
            std::string::npos);
  // In the href the apostrophe is percent-encoded as %27. In the link text it becomes &#39;.
  EXPECT_NE(page.find("<a href='http://w.test/upload/1_20261217060504_it%27s.gif'>it&#39;s.gif</a>"),
            std::string::npos)
      << page;
}

// Two services share the same fake HTTP server, and both get a successful reply from the send
// endpoint.
class GatewayWapTest : public WapUploadTest {
 protected:
  GatewayWapTest() {
    AddService("Kzq", "sms.kzqnet.example", "");
    AddService("My Clickatell", "gw.test", "");
    server.SetReply("/send.php", {200, "ID: 3"});
  }
};

// The requests come in a fixed order: the credit check, then the account request, then the send.
// The base name is the first remote file, the page, minus its ".htm".
TEST_F(GatewayWapTest, TheMakersGatewayChecksCreditUploadsAndSendsTheLinkText) {
  server.SetReply("/cgi-bin/sendsms.pl", {200, "5\n"});
  ASSERT_TRUE(Send("Kzq", "sms.kzqnet.example", "123", file, mtWAPDownload)) << sender.GetPagerReceipt();
  const std::vector<std::string> lines = server.RequestLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "GET /cgi-bin/sendsms.pl?action=GetCredits&password=s3cret HTTP/1.1");
  EXPECT_EQ(lines[1].rfind("GET /cgi-bin/getupload.pl?password=", 0), 0u);
  const std::string base = RemoteFiles().at(0).substr(0, RemoteFiles().at(0).size() - 4);
  EXPECT_EQ(lines[2], "GET /send.php?user=me&api=42&pw=s3cret&to=123&type=text&text=" +
                          URLEncodeMsg("Get http://www.kzqnet.example/upload/" + base + ".htm now") +
                          "&cp=1252&NT=1 HTTP/1.1");
}

// A credit reply of "0" and a balance error reply both end as "No credit". For the second service
// only the balance request is made, and there is no FTP login at all.
TEST_F(GatewayWapTest, NoCreditOrAClickatellBalanceErrorStopsBeforeTheUpload) {
  server.SetReply("/cgi-bin/sendsms.pl", {200, "0"});
  EXPECT_FALSE(Send("Kzq", "sms.kzqnet.example", "123", file, mtWAPDownload));
  EXPECT_EQ(sender.GetPagerReceipt(), "No credit => Kzq");

  server.ClearRequests();
  WriteSetting("ClickatellHost", "api.clickatell.com");
  server.SetReply("/http/getbalance", {200, "ERR: 001, Authentication failed"});
  EXPECT_FALSE(Send("My Clickatell", "gw.test", "123", file, mtWAPDownload));
  EXPECT_EQ(sender.GetPagerReceipt(), "No credit => My Clickatell");
  EXPECT_EQ(server.RequestLines(),
            std::vector<std::string>{"GET /http/getbalance?user=me&api=42&pw=s3cret HTTP/1.1"});
  EXPECT_EQ(Logins(), "");
}

}  // namespace
