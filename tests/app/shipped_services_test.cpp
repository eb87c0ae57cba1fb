// The service table we ship: each internet gateway record, filled in with an
// account as the user would, sends one text through the real executable; the
// request that reaches the (local) gateway has the form its HTTP interface
// documents.
#include <algorithm>
#include <map>
#include <set>

#include "platform/core/file_util.h"
#include "storage/service_queries.h"
#include "tests/peers/tls_http_peer.h"
#include "tests/app/app_fixture.h"

namespace {

struct Request {
  std::string path;
  std::map<std::string, std::string> query;  // each name once: a repeat is a fault
  bool repeatedName = false;
};

// "GET /p?a=1&b=2 HTTP/1.1" into its path and query.
Request ParseRequestLine(const std::string& line) {
  Request r;
  const size_t start = line.find(' ') + 1;
  const std::string target = line.substr(start, line.rfind(' ') - start);
  const size_t question = target.find('?');
  r.path = target.substr(0, question);
  std::string rest = question == std::string::npos ? "" : target.substr(question + 1);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string pair = rest.substr(0, amp);
    const size_t eq = pair.find('=');
    const std::string name = pair.substr(0, eq);
    if (r.query.count(name)) r.repeatedName = true;
    r.query[name] = eq == std::string::npos ? "" : pair.substr(eq + 1);
    rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
  }
  return r;
}

class ShippedServicesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::string shipped;
    ASSERT_TRUE(platform::ReadWholeFile(testsupport::SourceDir() + "/data/Services.DB", shipped));
    ASSERT_TRUE(platform::ReplaceFileAtomically(dir_->File("Services.DB"), shipped));
    DBCheckChanged(fDB->DBPagerService);
  }
  // What the user types into the service dialog for an account.
  void SetAccount(const std::string& service, const std::string& user, const std::string& apiId,
                  const std::string& password) {
    TPagerService s;
    ASSERT_EQ(DBGetRecord(fDB->DBPagerService, service, s), DBResult::Done) << service;
    s.AccessID = user;
    s.API_ID = apiId;
    s.AccessPassword = password;
    ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, service, s), DBResult::Done);
  }
  void ConfigureSender(const std::string& central, const std::string& senderId) {
    Configure(ltInternet, central);
    TSystemConfig c;
    ASSERT_EQ(DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, c), DBResult::Done);
    c.SenderID = senderId;
    ASSERT_EQ(DBUpdateRecord(fDB->DBConfiguration, kSystemConfigKey, c), DBResult::Done);
  }
};

TEST_F(ShippedServicesTest, ShippedTableHoldsTheGatewaysAndADialUpCentreOfEachProtocol) {
  const std::vector<std::string> keys = fDB->DBPagerService.GetRecordList();
  ASSERT_GE(keys.size(), 5u);
  // The gateway names sort first, so a table of only the shipped records
  // lists them in the order the windows expect.
  EXPECT_EQ(keys[0], "(Internet) Clickatell");
  EXPECT_EQ(keys[1], "(Internet) Infobiiip");
  EXPECT_EQ(keys[2], "(Internet) KZQ Software");
  std::set<int> dialUpProtocols;
  for (const std::string& key : keys) {
    TPagerService s;
    ASSERT_EQ(DBGetRecord(fDB->DBPagerService, key, s), DBResult::Done);
    EXPECT_EQ(s.Capability.size(), 10u) << key;
    EXPECT_TRUE(s.AccessPassword.empty()) << key;  // no account ships with the program
    if (s.Protocol != spInternet) dialUpProtocols.insert(s.Protocol);
  }
  EXPECT_EQ(dialUpProtocols, (std::set<int>{spXIO, spUCP}));
  // Listing Sent merges delivery reports only from the gateway that offers them.
  EXPECT_TRUE(ServiceSupports("(Internet) KZQ Software", scDeliveryReport));
  EXPECT_FALSE(ServiceSupports("(Internet) Clickatell", scDeliveryReport));
  EXPECT_FALSE(ServiceSupports("(Internet) Infobiiip", scDeliveryReport));
}

TEST_F(ShippedServicesTest, EachGatewaySendsTheRequestItsInterfaceDocumentsOverHttps) {
  SetAccount("(Internet) Clickatell", "alice", "3456789", "c&pw");
  SetAccount("(Internet) Infobiiip", "bob", "", "i pw");
  struct Case {
    const char* service;
    const char* host;  // the record's host, reached on port 443 only
    const char* path;
    std::string reply;
    std::map<std::string, std::string> expected;  // every parameter, exactly
    const char* receiptEnd;
  } cases[] = {
      // Clickatell's HTTP interface: user, password and api_id; international
      // numbers without "+" or leading zeros; the reply "ID: ..." accepts.
      {"(Internet) Clickatell", "api.clickatell.com", "/http/sendmsg", "ID: 5a8f33",
       {{"user", "alice"}, {"password", "c%26pw"}, {"api_id", "3456789"}, {"to", "4412345"},
        {"text", "hello%20world"}, {"from", "Velmira"}},
       ""},
      // Infobip's HTTP API v3: user, password, GSM, SMSText, sender; its XML
      // results with status 0 accept and name the message's ID.
      {"(Internet) Infobiiip", "api.infobip.com", "/api/v3/sendsms/plain",
       "<results><result><status>0</status><messageid>768011221093</messageid>"
       "<destination>4412345</destination></result></results>",
       {{"user", "bob"}, {"password", "i%20pw"}, {"appid", ""}, {"GSM", "4412345"},
        {"SMSText", "hello%20world"}, {"sender", "Velmira"}},
       " MsgID=768011221093"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    TlsHttpPeer tls(c.reply, {c.host});
    ConfigureSender(c.service, "Velmira");
    dir_->Write("velmira.ini", "[Settings]\r\nInetCaFile=" + tls.CaFile() + "\r\n");
    QProcessEnvironment env = Environment();
    env.insert("VELMIRA_CONNECT_TO", env.value("VELMIRA_CONNECT_TO") + "," +
                                         QString::fromStdString(std::string(c.host) + ":443:127.0.0.1:" +
                                                                std::to_string(tls.Port())));
    auto run = Start({"SMST", "[SMS:+4412345]", "hello", "world"}, env);
    ASSERT_EQ(Finish(*run), 0) << Log();
    std::vector<Request> sends;
    for (const std::string& line : tls.RequestLines()) {
      const Request r = ParseRequestLine(line);
      if (r.path == c.path) sends.push_back(r);
    }
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_FALSE(sends[0].repeatedName);
    EXPECT_EQ(sends[0].query, c.expected);
    const TMessageType sent = Messages().back();
    EXPECT_EQ(sent.Sent, msSent);
    const std::string end = c.receiptEnd;
    EXPECT_EQ(sent.Receipt.substr(sent.Receipt.size() - std::min(sent.Receipt.size(), end.size())), end)
        << sent.Receipt;
  }
  // No send went in the clear.
  for (const std::string& line : server_.RequestLines())
    for (const Case& c : cases) EXPECT_NE(ParseRequestLine(line).path, c.path) << line;
}

TEST_F(ShippedServicesTest, InfobipRefusalIsFiledAsFailedWithTheGatewaysText) {
  SetAccount("(Internet) Infobiiip", "bob", "", "i pw");
  TlsHttpPeer tls("<results><result><status>-2</status><messageid></messageid>"
                  "<destination>4412345</destination></result></results>",
                  {"api.infobip.com"});
  ConfigureSender("(Internet) Infobiiip", "");
  dir_->Write("velmira.ini", "[Settings]\r\nInetCaFile=" + tls.CaFile() + "\r\n");
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_CONNECT_TO", env.value("VELMIRA_CONNECT_TO") + ",api.infobip.com:443:127.0.0.1:" +
                                       QString::number(tls.Port()));
  auto run = Start({"SMST", "[SMS:+4412345]", "hello"}, env);
  EXPECT_EQ(Finish(*run), 255) << Log();
  const TMessageType failed = Messages().back();
  EXPECT_EQ(failed.Sent, msFailed);
  EXPECT_EQ(failed.Folder, "Failed");
  EXPECT_NE(failed.Receipt.find("<status>-2</status>"), std::string::npos) << failed.Receipt;
  EXPECT_EQ(failed.Receipt.find("MsgID="), std::string::npos) << failed.Receipt;
}

TEST_F(ShippedServicesTest, MakersGatewaySendsWithTheAccountKeyAndCodePage) {
  server_.SetReply("/cgi-bin/sendsms.pl", {200, "4711"});
  ConfigureSender("(Internet) KZQ Software", "Velmira");
  ASSERT_EQ(Run({"SMST", "[SMS:+4412345]", "hello", "world"}), 0) << Log();
  std::vector<Request> sends;
  for (const std::string& line : server_.RequestLines()) {
    const Request r = ParseRequestLine(line);
    if (r.path == "/cgi-bin/sendsms.pl" && r.query.count("to")) sends.push_back(r);
  }
  ASSERT_EQ(sends.size(), 1u);
  std::map<std::string, std::string> query = sends[0].query;
  const std::string key = query["password"];
  EXPECT_EQ(key.size(), 52u);
  EXPECT_EQ(key.find_first_not_of("0123456789ABCDEF"), std::string::npos) << key;
  query.erase("password");
  const std::map<std::string, std::string> expected = {
      {"user", "kzqnet"}, {"api_id", ""},     {"to", "%2B4412345"}, {"action", "SendSMS"},
      {"text", "hello%20world"}, {"from", "Velmira"}, {"cp", "1252"}, {"NT", "1"}};
  EXPECT_EQ(query, expected);
  const auto messages = Messages();
  EXPECT_NE(messages.back().Receipt.find("MsgID=4711"), std::string::npos) << messages.back().Receipt;
  // The account key never reaches the session log.
  EXPECT_EQ(Log().find(key), std::string::npos);
}

}  // namespace

namespace {

// The maker's gateway takes parts of 480 characters: a text without a line
// end that fills one goes out whole in one request, exactly as typed, and a
// text with line ends gets CR LF between its lines and none after the last.
TEST_F(ShippedServicesTest, MakersGatewayGetsAWholePartExactlyAsTyped) {
  server_.SetReply("/cgi-bin/sendsms.pl", {200, "4711"});
  ConfigureSender("(Internet) KZQ Software", "");
  const std::string longText = std::string(299, 'x') + "." + std::string(180, 'y');
  struct Case {
    const char* name;
    std::string typed, sent;
  } cases[] = {
      {"480 characters, no line end", longText, longText},
      {"three lines", "one\ntwo\nthree", "one\r\ntwo\r\nthree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    ASSERT_EQ(Run({"SMST", "[SMS:+4412345]", c.typed}), 0) << Log();
    std::vector<std::string> texts;
    for (const std::string& line : server_.RequestLines())
      if (line.find("/cgi-bin/sendsms.pl") != std::string::npos && testsupport::QueryValue(line, "to") != "<none>")
        texts.push_back(testsupport::QueryValue(line, "text"));
    EXPECT_EQ(texts, std::vector<std::string>{c.sent});
    EXPECT_EQ(Messages().back().Sent, msSent);
  }
}

}  // namespace
