// Command-line sends through a gateway of the user's own: a real Kannel
// (bearerbox, smsbox and its fake SMSC) on loopback.
#include <QThread>

#include "tests/app/app_fixture.h"
#include "tests/peers/kannel_gateway.h"

namespace {

// A gateway of the user's own as the README's Kannel example writes it.
TPagerService KannelService(const KannelGateway& kannel, const std::string& password,
                            const std::string& acceptedReply) {
  TPagerService s;
  s.ServiceName = "Kannel";
  s.AccessID = KannelGateway::kUser;
  s.AccessPassword = password;
  s.Parameter1 = kannel.SendsmsBase();
  s.Parameter2 = "|&mclass=0|||||";
  s.Parameter3 = "/cgi-bin/sendsms|/cgi-bin/sendsms|/cgi-bin/sendsms|/cgi-bin/sendsms|"
                 "username=&api=&password=&to=&text=&tone=&udh=&op=&from=&";
  s.Protocol = spInternet;
  s.Capability = "00000010";  // eight digits, the sender ID offered
  s.AcceptedReply = acceptedReply;
  return s;
}

}  // namespace

TEST_F(AppTest, AMessageKannelAcceptsIsFiledSentOnceAndReachesItsSmscWhole) {
  KannelGateway kannel;
  ASSERT_TRUE(kannel.Ready()) << kannel.Problem();
  struct Case {
    const char* name;
    std::string password, acceptedReply, text;
    int exitCode;
    std::vector<std::string> receipt;  // parts of the result text
    bool delivered;
  } cases[] = {
      {"accepted", KannelGateway::kPassword, "0:|3:", "hello from velmira, 100% sure & whole", 0,
       {"Message sent => Kannel"}, true},
      {"no Accepted Reply", KannelGateway::kPassword, "", "a second text", 255,
       {"The gateway answered: \"0: Accepted for delivery\". The message may have been accepted", "Accepted Reply"},
       true},
      {"wrong password", "wrong", "0:|3:", "never sent", 255,
       {"HTTP status 403: Authorization failed for sendsms =>Kannel"}, false},
  };
  size_t delivered = 0;
  for (const Case& c : cases) {
    DBDeleteRecord(fDB->DBPagerService, "Kannel");
    AddService(KannelService(kannel, c.password, c.acceptedReply));
    Configure(ltInternet, "Kannel");
    TSystemConfig config;
    ASSERT_EQ(DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, config), DBResult::Done);
    config.SenderID = "Velmira";
    ASSERT_EQ(DBUpdateRecord(fDB->DBConfiguration, kSystemConfigKey, config), DBResult::Done);
    const Outcome o = RunCaptured({"SMST", "[SMS:+4412345]", c.text}, Environment());
    EXPECT_EQ(o.exitCode, c.exitCode) << c.name << ": " << o.err;
    const TMessageType m = Messages().back();
    EXPECT_EQ(m.Message[0], c.text) << c.name;
    EXPECT_EQ(m.Sent, c.exitCode == 0 ? msSent : msFailed) << c.name;
    for (const std::string& part : c.receipt) {
      EXPECT_NE(m.Receipt.find(part), std::string::npos) << c.name << ": " << m.Receipt;
      // A failure's reason reaches the log as well.
      if (c.exitCode != 0) {
        EXPECT_NE(Log().find(part), std::string::npos) << c.name;
      }
    }
    EXPECT_EQ(m.Receipt.find("Check the gateway's address"), std::string::npos) << c.name;
    if (c.delivered) {
      ++delivered;
      EXPECT_TRUE(WaitFor([&] { return kannel.SmscMessages().size() >= delivered; })) << c.name;
      ASSERT_EQ(kannel.SmscMessages().size(), delivered) << c.name;
      // The fake SMSC's line: sender, recipient, "text" and the text as written.
      EXPECT_EQ(kannel.SmscMessages().back(), "Velmira +4412345 text " + c.text) << c.name;
    }
  }
  // Nothing arrived twice, nor later.
  QThread::msleep(1000);
  EXPECT_EQ(kannel.SmscMessages().size(), delivered);
  EXPECT_EQ(Log().find(KannelGateway::kPassword), std::string::npos);
}
