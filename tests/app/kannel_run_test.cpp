// Command-line sends through a gateway of the user's own: a real Kannel
// (bearerbox, smsbox and its fake SMSC) on loopback.
#include <QThread>
#include <sstream>

#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "platform/core/file_util.h"
#include "platform/qt_text.h"

#include "tests/app/app_fixture.h"
#include "tests/peers/kannel_gateway.h"

namespace {

// The README's Kannel record as printed there, its address moved to the
// test's Kannel and its password as the case has it.
TPagerService KannelService(const KannelGateway& kannel, const std::string& password,
                            const std::string& acceptedReply) {
  std::string readme;
  EXPECT_TRUE(platform::ReadWholeFile(testsupport::SourceDir() + "/README.md", readme));
  const std::string start = "```ini\n[Kannel]\n";
  const size_t from = readme.find(start);
  EXPECT_NE(from, std::string::npos) << "the README prints no Kannel record";
  const size_t end = readme.find("```", from + start.size());
  std::istringstream record(readme.substr(from + start.size(), end - from - start.size()));
  TPagerService s;
  s.ServiceName = "Kannel";
  for (std::string line; std::getline(record, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "Access ID") s.AccessID = value;
    else if (key == "Access Password") s.AccessPassword = value;
    else if (key == "Parameter1") s.Parameter1 = value;
    else if (key == "Parameter2") s.Parameter2 = value;
    else if (key == "Parameter3") s.Parameter3 = value;
    else if (key == "Protocol") s.Protocol = std::stoi(value);
    else if (key == "Capability") s.Capability = value;
    else if (key == "Accepted Reply") s.AcceptedReply = value;
    else ADD_FAILURE() << "a field the test does not know: " << key;
  }
  // The README's account is the one the test's Kannel has.
  EXPECT_EQ(s.AccessID, KannelGateway::kUser);
  EXPECT_EQ(s.AccessPassword, KannelGateway::kPassword);
  EXPECT_EQ(s.Parameter1, "http://127.0.0.1:13013");
  s.Parameter1 = kannel.SendsmsBase();
  s.AccessPassword = password;
  s.AcceptedReply = acceptedReply;
  return s;
}

// The README's stated change of the record for Cyrillic (set 6).
const char* const kDefaultCharset = "&charset=windows-1252";
const char* const kCyrillicCharset = "&charset=windows-1251&coding=2";

}  // namespace

TEST_F(AppTest, AMessageKannelAcceptsIsFiledSentOnceAndReachesItsSmscWhole) {
  KannelGateway kannel;
  ASSERT_TRUE(kannel.Ready()) << kannel.Problem();
  std::string readme;
  ASSERT_TRUE(platform::ReadWholeFile(testsupport::SourceDir() + "/README.md", readme));
  ASSERT_NE(readme.find(std::string("`") + kCyrillicCharset + "`"), std::string::npos);
  struct Case {
    const char* name;
    std::string password, acceptedReply, text;
    int characterSet;
    int exitCode;
    std::vector<std::string> receipt;  // parts of the result text
    std::string arrived;  // the fake SMSC's line; empty: nothing arrives
  } cases[] = {
      {"accepted", KannelGateway::kPassword, "0:|3:", "hello from velmira, 100% sure & whole", 0, 0,
       {"Message sent => Kannel"}, "Velmira +4412345 text hello from velmira, 100% sure & whole"},
      // Letters above 127 in the default code page, and Cyrillic under its set.
      {"accented", KannelGateway::kPassword, "0:|3:", "Gr\u00FC\u00DFe: caf\u00E9 \u00A35 \u20AC10 \u00DF \u00C4 \u00F1", 0,
       0, {"Message sent => Kannel"},
       "Velmira +4412345 text Gr\u00FC\u00DFe: caf\u00E9 \u00A35 \u20AC10 \u00DF \u00C4 \u00F1"},
      {"Cyrillic", KannelGateway::kPassword, "0:|3:",
       "\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440! \u2026", csCyrillic, 0,
       {"Message sent => Kannel"},
       "Velmira +4412345 ucs-2 \u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440! \u2026"},
      // Delivered, with an answer the service does not name: it may have been sent.
      {"no Accepted Reply", KannelGateway::kPassword, "", "a second text", 0, 5,
       {"The gateway answered: \"0: Accepted for delivery\". The message may have been accepted", "Accepted Reply"},
       "Velmira +4412345 text a second text"},
      {"wrong password", "wrong", "0:|3:", "never sent", 0, 255,
       {"HTTP status 403: Authorization failed for sendsms =>Kannel"}, ""},
  };
  size_t delivered = 0;
  for (const Case& c : cases) {
    TPagerService service = KannelService(kannel, c.password, c.acceptedReply);
    if (c.characterSet == csCyrillic) {
      service.Parameter2 = ReplaceAll(service.Parameter2, kDefaultCharset, kCyrillicCharset);
      ASSERT_NE(service.Parameter2.find(kCyrillicCharset), std::string::npos);
    }
    DBDeleteRecord(fDB->DBPagerService, "Kannel");
    AddService(service);
    Configure(ltInternet, "Kannel", "", c.characterSet);
    TSystemConfig config;
    ASSERT_EQ(DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, config), DBResult::Done);
    config.SenderID = "Velmira";
    ASSERT_EQ(DBUpdateRecord(fDB->DBConfiguration, kSystemConfigKey, config), DBResult::Done);
    const Outcome o = RunCaptured({"SMST", "[SMS:+4412345]", c.text}, Environment());
    EXPECT_EQ(o.exitCode, c.exitCode) << c.name << ": " << o.err;
    const TMessageType m = Messages().back();
    const int codePage = c.characterSet == csCyrillic ? 1251 : 1252;
    EXPECT_EQ(platform::AnsiToQString(m.Message[0], codePage).toStdString(), c.text) << c.name;
    EXPECT_EQ(m.Sent, c.exitCode == 0 ? msSent : c.exitCode == 5 ? msMayHaveBeenSent : msFailed) << c.name;
    for (const std::string& part : c.receipt) {
      EXPECT_NE(m.Receipt.find(part), std::string::npos) << c.name << ": " << m.Receipt;
      // A failure's reason reaches the log as well.
      if (c.exitCode != 0) {
        EXPECT_NE(Log().find(part), std::string::npos) << c.name;
      }
    }
    EXPECT_EQ(m.Receipt.find("Check the gateway's address"), std::string::npos) << c.name;
    if (!c.arrived.empty()) {
      ++delivered;
      EXPECT_TRUE(WaitFor([&] { return kannel.SmscMessages().size() >= delivered; })) << c.name;
      ASSERT_EQ(kannel.SmscMessages().size(), delivered) << c.name;
      // Sender, recipient, the kind of text and the text as written.
      EXPECT_EQ(kannel.SmscMessages().back(), c.arrived) << c.name;
    }
  }
  // Nothing arrived twice, nor later.
  QThread::msleep(1000);
  EXPECT_EQ(kannel.SmscMessages().size(), delivered);
  EXPECT_EQ(Log().find(KannelGateway::kPassword), std::string::npos);
}
