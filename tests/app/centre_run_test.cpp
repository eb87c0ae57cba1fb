// Command-line sends through dial-up centres: a simulated modem on a
// pseudo-terminal with a UCP or a TAP centre behind it.
#include <cstdio>
#include <functional>

#include "encoding/charset.h"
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
    AddCentre("Centre", c.protocol, "0000000", "secret");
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

// Only the centre's well-formed result for the frame just sent decides: line
// noise, broken frames and results of another transaction or operation are
// passed over, and the message is filed as its real result says.
TEST_F(AppTest, OnlyTheCentresResultForThisFrameDecides) {
  const std::string refusal = peers::UcpResultFrame("01", "01", false, "02", "Syntax error");
  const std::string acceptance = peers::UcpResultFrame("01", "01", true);
  struct Case {
    const char* name;
    std::string reply;
    int exitCode;
    const char* receipt;  // part of the record's result text
  } cases[] = {
      {"acceptance after noise", "noise/A/noise\r" + acceptance, 0, "Message sent"},
      {"refusal", refusal, 255, "The centre's error: 02 (Syntax error)"},
      {"acceptance with a wrong checksum", peers::UcpRawFrame("01/00019/R/01/A//", "ZZ") + refusal, 255,
       "02 (Syntax error)"},
      {"acceptance of another transaction", peers::UcpResultFrame("38", "01", true) + refusal, 255,
       "02 (Syntax error)"},
      {"acceptance of another operation", peers::UcpRawFrame("01/00023/R/31/A/0000/") + refusal, 255,
       "02 (Syntax error)"},
      {"broken frame", peers::UcpRawFrame("zz/xxxxx/R/01/A//", "QQ") + refusal, 255, "02 (Syntax error)"},
      {"bare noise", "noise/A/noise" + refusal, 255, "02 (Syntax error)"},
      // The frame went out and no result for it came: it may have been sent.
      {"nothing but noise", "noise/A/noise\r", 5, "No answer from the centre after the message was handed over"},
  };
  AddCentre("Centre", spUCP, "0000000");
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_CENTRE_REPLY_SCALE", "0.05");  // 1.5 s for the result
  for (const Case& c : cases) {
    auto centre = std::make_shared<peers::UcpCentre>(c.reply);
    peers::PtySimulator line(std::make_shared<peers::DialupModem>(centre));
    Configure(ltModem, "Centre", "", 0, line.DevicePath());
    std::remove(dir_->File("SESSION.LOG").c_str());
    const Outcome o = RunCaptured({"SMST", "[SMS:+4412345]", c.name}, env);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.name << ": " << o.err;
    ASSERT_EQ(centre->Frames().size(), 1u) << c.name;
    const TMessageType m = Messages().back();
    EXPECT_EQ(m.Sent, c.exitCode == 0 ? msSent : c.exitCode == 5 ? msMayHaveBeenSent : msFailed)
        << c.name << ": " << m.Receipt;
    EXPECT_NE(m.Receipt.find(c.receipt), std::string::npos) << c.name << ": " << m.Receipt;
    const std::string log = Log();
    if (c.exitCode != 0) {
      EXPECT_NE(log.find(m.Receipt), std::string::npos) << c.name;
    }
    // "No expected answer in time" only where the time ran out.
    EXPECT_EQ(log.find("No expected answer in time") != std::string::npos,
              std::string(c.receipt) == "No answer from the centre after the message was handed over")
        << c.name << "\n"
        << log;
  }
}

// What a dial-up centre gets of a text is what was typed, in the centre's
// alphabet, read from the code page the text is in: a UCP centre the GSM
// default alphabet, a TAP centre 7-bit ASCII on its 7-bit line (checked by a
// parser of our own for the terminal's side). Line ends go between lines
// only. A letter outside the alphabet is refused before anything is queued
// or dialled, by its code.
TEST_F(AppTest, DialupCentresGetTheirAlphabetAsTypedOrNothing) {
  std::shared_ptr<peers::UcpCentre> ucp;
  std::shared_ptr<peers::TapCentre> tap;
  struct Case {
    const char* name;
    int protocol;
    int characterSet;
    std::string text;     // UTF-8
    const char* refused;  // the code named; nullptr: sent
    std::string seen;     // UCP: the message field's hex; TAP: the message field
  } cases[] = {
      {"UCP, lines", spUCP, csGSM, "ab\ncd", nullptr, "61620D0A6364"},
      {"UCP, a euro sign of code page 1251", spUCP, csCyrillic, "5 \xE2\x82\xAC", nullptr, "35201B65"},
      {"UCP, Cyrillic", spUCP, csCyrillic, "\xD0\xA1\xD0\xB5\xD1\x82\xD1\x8C", "U+0421", ""},
      {"UCP, Baltic", spUCP, csBaltic, "m\xC4\x85\xC4\x8D\xC5\xB3", "U+0105", ""},
      {"TAP, lines", spXIO, csGSM, "ab\ncd", nullptr, "ab cd"},
      {"TAP, letters beyond ASCII", spXIO, csGSM, "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln", "U+00FC", ""},
      // The default alphabet's Greek capitals, typed in code page 1253.
      {"UCP, Greek capitals", spUCP, csGreek,
       "\xCE\x93\xCE\x94\xCE\x98\xCE\x9B\xCE\x9E\xCE\xA0\xCE\xA3\xCE\xA6\xCE\xA8\xCE\xA9", nullptr,
       "131019141A1618121715"},
      // A tab goes as a blank on every link; other control characters are refused.
      {"UCP, tab", spUCP, csGSM, "a\tb", nullptr, "612062"},
      {"TAP, tab", spXIO, csGSM, "a\tb", nullptr, "a b"},
      {"UCP, bell", spUCP, csGSM, "a\x07" "b", "a control character: U+0007", ""},
      {"TAP, bell", spXIO, csGSM, "a\x07" "b", "a control character: U+0007", ""},
  };
  size_t stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto centre = c.protocol == spUCP
                      ? std::shared_ptr<peers::PeerHandler>(
                            ucp = std::make_shared<peers::UcpCentre>(peers::UcpCentre::Answer::kAck))
                      : std::shared_ptr<peers::PeerHandler>(tap = std::make_shared<peers::TapCentre>(
                                                                peers::TapCentre::Script{}));
    auto modem = std::make_shared<peers::DialupModem>(centre);
    peers::PtySimulator line(modem);
    DBDeleteRecord(fDB->DBPagerService, "Centre");
    TPagerService s;
    s.ServiceName = "Centre";
    s.AccessID = "0800555";
    s.Parameter1 = c.protocol == spXIO ? "1200,E,7,1" : "9600,N,8,1";
    s.Protocol = c.protocol;
    s.Capability = "0000000";
    AddService(s);
    Configure(ltModem, "Centre", "", c.characterSet, line.DevicePath());

    const Outcome o = RunCaptured({"SMST", "[SMS:+4412345]", c.text}, Environment());
    if (c.refused) {
      EXPECT_EQ(o.exitCode, 2);
      EXPECT_NE(o.err.find(c.refused), std::string::npos) << o.err;
      EXPECT_TRUE(modem->Dialled().empty());
      EXPECT_EQ(Messages().size(), stored);
      continue;
    }
    EXPECT_EQ(o.exitCode, 0) << o.err;
    ASSERT_EQ(Messages().size(), ++stored);
    EXPECT_EQ(Messages().back().Sent, msSent);
    if (c.protocol == spUCP) {
      ASSERT_FALSE(ucp->Frames().empty());
      EXPECT_EQ(peers::UcpField(ucp->Frames().back(), "AMsg"), c.seen);
      continue;
    }
    const auto blocks = tap->Blocks();
    ASSERT_FALSE(blocks.empty());
    std::string hex;
    for (unsigned char b : blocks.back().raw) {
      static const char digits[] = "0123456789abcdef";
      hex += digits[b >> 4];
      hex += digits[b & 15];
    }
    std::string output;
    ASSERT_EQ(testsupport::RunProgram(
                  {testsupport::kSystemPython, testsupport::SourceDir() + "/tests/peers/tap_block_check.py"},
                  hex + "\n", &output),
              0);
    const QJsonObject checked = QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
    EXPECT_TRUE(checked["ok"].toBool()) << output;
    const QJsonArray fields = checked["fields"].toArray();
    ASSERT_EQ(fields.size(), 2) << output;
    EXPECT_EQ(fields[0].toString().toStdString(), "+4412345");
    EXPECT_EQ(fields[1].toString().toStdString(), c.seen);
  }
}

// A page queued while another link was configured, with letters the TAP
// line cannot carry, is filed as not sent, never as sent.
TEST_F(AppTest, APageTheTapLineCannotCarryIsNeverFiledAsSent) {
  auto tap = std::make_shared<peers::TapCentre>(peers::TapCentre::Script{});
  auto modem = std::make_shared<peers::DialupModem>(tap);
  peers::PtySimulator line(modem);
  TPagerService s;
  s.ServiceName = "Pager";
  s.AccessID = "0800555";
  s.Parameter1 = "1200,E,7,1";
  s.Protocol = spXIO;
  s.Capability = "0000000";
  AddService(s);
  ASSERT_FALSE(AddMessageToDB("20240301102030", "+4412345", {"Gr\xFC\xDF" "e"}, mtText, "Outbox").empty());
  Configure(ltModem, "Pager", "", csGSM, line.DevicePath());
  EXPECT_EQ(Run({"SMST", "[SMS:+4412345]", "plain"}), 0);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Sent, msFailed);
  EXPECT_EQ(messages[0].Folder, "Failed");
  EXPECT_EQ(messages[1].Sent, msSent);
  ASSERT_EQ(tap->Blocks().size(), 1u);
  EXPECT_EQ(tap->Blocks()[0].message, "plain");
}
