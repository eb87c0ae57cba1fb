// Command-line sends through a phone on the direct link: a simulated phone
// on a pseudo-terminal, and gammu reading back every PDU it received.
#include <signal.h>

#include <chrono>

#include "encoding/charset.h"
#include "tests/app/app_fixture.h"
#include "tools/art/gif_writer.h"
#include "tests/peers/gsm_phone.h"

namespace {

// The simulated phone's clock: steady, in ms.
int64_t SteadyNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A diagonal stripe: any shift or lost row shows.
bool Stripe(int x, int y) { return (x + y) % 9 == 0; }

}  // namespace

class PhoneRunTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    phone_ = std::make_shared<peers::GsmPhone>(peers::PhoneScript{});
    device_ = std::make_unique<peers::PtySimulator>(phone_);
    // The direct link sends through the phone; the configured service must exist.
    Configure(ltDirectLink, kGateway, device_->DevicePath());
  }
  std::shared_ptr<peers::GsmPhone> phone_;
  std::unique_ptr<peers::PtySimulator> device_;
};

TEST_F(PhoneRunTest, TextAndFlashReachThePhone) {
  EXPECT_EQ(Run({"SMST", "[SMS:+4917112345]", "hello", "phone"}), 0);
  EXPECT_EQ(Run({"SMSF", "[SMS:+4917112345]", "flash", "now"}), 0);
  const auto pdus = phone_->Pdus();
  ASSERT_EQ(pdus.size(), 2u);
  const QJsonArray decoded = DecodeWithGammu(pdus)["messages"].toArray();
  ASSERT_EQ(decoded.size(), 2);
  const QJsonObject text = decoded[0].toObject();
  EXPECT_EQ(text["Number"].toString(), "+4917112345");
  EXPECT_EQ(text["Text"].toString(), "hello phone");
  EXPECT_EQ(text["Class"].toInt(), -1);
  const QJsonObject flash = decoded[1].toObject();
  EXPECT_EQ(flash["Text"].toString(), "flash now");
  EXPECT_EQ(flash["Class"].toInt(), 0);
  for (const auto& m : Messages()) {
    EXPECT_EQ(m.Sent, msSent);
    EXPECT_NE(m.Receipt.find(device_->DevicePath()), std::string::npos) << m.Receipt;
  }
  EXPECT_TRUE(SendRequests().empty());
}

// Numbers as people copy them: a trunk prefix "(0)" after the country code
// is not dialled from abroad, hyphens and dots only group the digits. The
// phone receives the number libphonenumber gives for each.
TEST_F(PhoneRunTest, NumbersWrittenAsPeopleWriteThemReachTheRightNumber) {
  const struct {
    const char* written;
    const char* dialled;
  } cases[] = {
      {"+44 (0) 7700 900123", "+447700900123"},
      {"+49 (0)151 2345 6789", "+4915123456789"},
      {"+1 415-555-2671", "+14155552671"},
      {"+41-79-123-45-67", "+41791234567"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Run({"SMST", std::string("[SMS:") + c.written + "]", "hello"}), 0) << c.written;
  const QJsonArray decoded = DecodeWithGammu(phone_->Pdus())["messages"].toArray();
  ASSERT_EQ(decoded.size(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(decoded[static_cast<int>(i)].toObject()["Number"].toString().toStdString(), cases[i].dialled)
        << cases[i].written;
}

// The pauses after a sent message (5 s after closing the port, 1 s after
// filing) follow the port from one run to the next: the second run's first
// command reaches the phone at least that long after the first run's PDU.
TEST_F(PhoneRunTest, TwoRunsBackToBackKeepThePrescribedSpacingOnTheWire) {
  EXPECT_EQ(Run({"SMST", "[SMS:+4917112345]", "first"}, 1), 0);
  EXPECT_EQ(Run({"SMST", "[SMS:+4917112345]", "second"}, 1), 0);
  const auto pduTimes = phone_->PduTimesMs();
  ASSERT_EQ(pduTimes.size(), 2u);
  const auto commands = phone_->Commands();
  const auto commandTimes = phone_->CommandTimesMs();
  size_t next = 0;
  while (next < commandTimes.size() && commandTimes[next] <= pduTimes[0]) ++next;
  ASSERT_LT(next, commands.size());
  EXPECT_EQ(commands[next], "AT");
  EXPECT_GE(commandTimes[next] - pduTimes[0], 6000);
}

TEST_F(PhoneRunTest, PictureGoesInThreePartsThatJoinIntoOnePicture) {
  dir_->Write("stripe.gif", art::TwoColourGif(72, 28, Stripe));
  EXPECT_EQ(Run({"SMSP", "[SMS:+4917112345]", dir_->File("stripe.gif")}), 0);
  const auto pdus = phone_->Pdus();
  ASSERT_EQ(pdus.size(), 3u);
  const QJsonObject decoded = DecodeWithGammu(pdus);
  ASSERT_EQ(decoded["linked"].toArray().size(), 1);
  const QJsonObject entry =
      decoded["linked"].toArray()[0].toObject()["Entries"].toArray()[0].toObject();
  const QJsonObject bitmap = entry["Bitmap"].toArray()[0].toObject();
  EXPECT_EQ(bitmap["Type"].toString(), "PictureImage");
  const QJsonArray xpm = bitmap["XPM"].toArray();
  ASSERT_EQ(xpm.size(), 3 + 28);  // size line, two colours, the rows
  for (int y = 0; y < 28; ++y) {
    std::string expected;
    for (int x = 0; x < 72; ++x) expected += Stripe(x, y) ? '#' : ' ';
    EXPECT_EQ(xpm[3 + y].toString().toStdString(), expected) << "row " << y;
  }
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Sent, msSent);
  EXPECT_EQ(messages[0].Folder, "Sent");
}

// Characters of the GSM extension table reach the phone as escape pairs that
// gammu reads back as the text typed; a character the set has no code for
// is refused before queueing instead of going out without it.
TEST_F(PhoneRunTest, ExtensionCharactersArriveAndUnsendableOnesFail) {
  struct Case {
    std::string text;  // UTF-8
    int septets;       // two for each character of the extension table
  } cases[] = {{"x[y]z", 7}, {"{", 2}, {"\xE2\x82\xAC[]{}~|^\\ end", 22}};
  for (const Case& c : cases) EXPECT_EQ(Run({"SMST", "[SMS:+4917112345]", c.text}), 0) << c.text;
  const auto pdus = phone_->Pdus();
  ASSERT_EQ(pdus.size(), std::size(cases));
  const QJsonArray decoded = DecodeWithGammu(pdus)["messages"].toArray();
  ASSERT_EQ(decoded.size(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const QJsonObject message = decoded[static_cast<int>(i)].toObject();
    EXPECT_EQ(message["Length"].toInt(), cases[i].septets) << cases[i].text;
    // gammu takes the septet count for the number of characters: its reading
    // runs on past the text by one character for each escape.
    const QString expected = QString::fromStdString(cases[i].text);
    EXPECT_EQ(message["Text"].toString().left(expected.size()).toStdString(), cases[i].text);
  }
  // ê has no GSM code: refused before anything is queued.
  EXPECT_EQ(Run({"SMST", "[SMS:+4917112345]", "cr\xC3\xAA" "pe"}), 2);
  EXPECT_EQ(phone_->Pdus().size(), std::size(cases));
  EXPECT_EQ(Messages().size(), std::size(cases));
}

// Each one-byte set's table is looked up by the letter the program's text
// holds, read from the code page it is in: every letter arrives as typed
// (gammu reads the PDU), and a letter the set cannot carry is refused before
// anything is queued, by its code.
TEST_F(PhoneRunTest, OneByteSetsCarryTheLettersOfTheCodePageInForce) {
  struct Case {
    int set;
    int codePage;
    std::string text;     // UTF-8
    const char* refused;  // the code named when the set cannot carry a letter; nullptr: sent
  } cases[] = {
      {csGSM, 1252, "caf\xC3\xA9 \xC2\xA3 {x}", nullptr},
      {csISO8859_1, 1252, "Gr\xC3\xBC\xC3\x9F" "e \xC2\xA3", nullptr},
      {csISO8859_1, 1252, "\xC5\xA0koda", "U+0160"},  // Š
      {csIRA, 1252, "a[b]c", nullptr},
      {csIRA, 1252, "caf\xC3\xA9", "U+00E9"},
      {csPCCP437, 1252, "caf\xC3\xA9 \xC2\xA3", nullptr},
      {csPCCP437, 1252, "5 \xE2\x82\xAC", "U+20AC"},
      {csPCDN, 1252, "S\xC3\xB8ren \xC3\x98 \xC2\xA3", nullptr},
      {csGSM, 1250, "\xC3\x84rger", nullptr},
      {csGSM, 1250, "\xC5\x81\xC3\xB3" "d\xC5\xBA", "U+0141"},  // Łódź
      {csISO8859_1, 1250, "\xC3\x84" "\xC3\xA9 \xC3\x9F", nullptr},
      {csISO8859_1, 1250, "\xC4\x8D" "a", "U+010D"},  // č
      {csPCCP437, 1250, "\xC3\x9C \xC3\xA9", nullptr},
      {csPCDN, 1250, "\xC5\x99" "eka", "U+0159"},  // ř
      // A letter the table folds into another one is refused, not sent changed.
      {csISO8859_1, 1252, "\xC3\x81" "gnes", "U+00C1"},  // Á
      {csPCCP437, 1252, "gar\xC3\xA7on", "U+00E7"},      // ç
      {csPCDN, 1252, "\xC3\xBF", "U+00FF"},              // ÿ
      {csISO8859_1, 1252, "\xC3\xAD", "U+00ED"},         // í
      // The Greek capitals of the default alphabet go as themselves.
      {csGSM, 1253, "\xCE\x93\xCE\x94\xCE\x98\xCE\x9B\xCE\x9E\xCE\xA0\xCE\xA3\xCE\xA6\xCE\xA8\xCE\xA9", nullptr},
      // A set whose code page the settings replaced is not named as the cure.
      {csCyrillic, 1252, "\xD0\x96", "U+0416"},  // Ж
  };
  size_t sent = 0, stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.set) + "/" + std::to_string(c.codePage) + ": " + c.text);
    dir_->Write("velmira.ini", "[Settings]\r\nAnsiCodePage=" + std::to_string(c.codePage) + "\r\n");
    Configure(ltDirectLink, kGateway, device_->DevicePath(), c.set);
    const Outcome o = RunCaptured({"SMST", "[SMS:+4917112345]", c.text}, Environment());
    if (c.refused) {
      EXPECT_EQ(o.exitCode, 2);
      EXPECT_NE(o.err.find(c.refused), std::string::npos) << o.err;
      // The advice names a set that carries the letter, never the one in use.
      EXPECT_EQ(o.err.find(CharacterSetListText(c.set)), std::string::npos) << o.err;
      EXPECT_EQ(phone_->Pdus().size(), sent);
      EXPECT_EQ(Messages().size(), stored);
      continue;
    }
    EXPECT_EQ(o.exitCode, 0) << o.err;
    ASSERT_EQ(phone_->Pdus().size(), ++sent);
    ASSERT_EQ(Messages().size(), ++stored);
    const QJsonObject decoded = DecodeWithGammu({phone_->Pdus().back()})["messages"].toArray()[0].toObject();
    // gammu reads one character too many for each escape: the text is its start.
    const QString expected = QString::fromStdString(c.text);
    EXPECT_EQ(decoded["Text"].toString().left(expected.size()).toStdString(), c.text);
  }
}

// A flash text is one message, counted as it goes out: each character of
// the extension table takes two septets. One rule for control characters:
// a tab goes as a blank, any other is refused by its code before queueing.
TEST_F(PhoneRunTest, FlashLengthAndControlCharactersAreJudgedAsTheTextGoesOut) {
  struct Case {
    const char* type;
    std::string text;
    const char* refused;  // said on standard error; nullptr: sent
    std::string arrives;  // what gammu reads
  } cases[] = {
      {"SMSF", std::string(100, '{'), "200 septets", ""},
      {"SMSF", std::string(70, '{') + "a", "141 septets", ""},
      {"SMSF", std::string(70, '{'), nullptr, std::string(70, '{')},
      {"SMST", "a\tb", nullptr, "a b"},
      {"SMSF", "a\tb", nullptr, "a b"},
      {"SMST", "a\x07" "b", "a control character: U+0007", ""},
      {"SMSF", "a\x1B" "b", "a control character: U+001B", ""},
  };
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.text);
    const Outcome o = RunCaptured({c.type, "[SMS:+4917112345]", c.text}, Environment());
    if (c.refused) {
      EXPECT_EQ(o.exitCode, 2);
      EXPECT_NE(o.err.find(c.refused), std::string::npos) << o.err;
      EXPECT_EQ(phone_->Pdus().size(), sent);
      EXPECT_EQ(Messages().size(), sent);
      continue;
    }
    EXPECT_EQ(o.exitCode, 0) << o.err;
    ASSERT_EQ(phone_->Pdus().size(), ++sent);
    const QJsonObject decoded = DecodeWithGammu({phone_->Pdus().back()})["messages"].toArray()[0].toObject();
    EXPECT_EQ(decoded["Text"].toString().left(static_cast<int>(c.arrives.size())).toStdString(), c.arrives);
  }
}

// Only the phone's own acceptance (+CMGS: <n>, then OK) files a message as
// sent: an unsolicited line with "OK" in it, or junk, leaves it "may have
// been sent" with that reason; +CMS ERROR is the phone's refusal with its
// code and meaning.
TEST_F(PhoneRunTest, OnlyThePhonesOwnAcceptanceFilesTheMessageAsSent) {
  dir_->Write("velmira.ini", "[Settings]\r\nPhoneSubmitTimeoutMs=1000\r\n");
  struct Case {
    const char* name;
    std::string submitReply;
    std::string receipt;  // part of the result text
    int state;
  } cases[] = {
      {"unsolicited line only", "+CUSD: 0,\"Your BOOKING is confirmed\",15",
       "The phone's answer to the handed-over message was no acceptance: \"+CUSD: 0,\"Your BOOKING is confirmed\",15\"",
       msMayHaveBeenSent},
      {"junk", "xxOKxx", "The phone's answer to the handed-over message was no acceptance: \"xxOKxx\"",
       msMayHaveBeenSent},
      {"refused", "+CMS ERROR: 38", "The phone did not take the message: +CMS ERROR: 38 (Network out of order)",
       msFailed},
  };
  size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto phone = std::make_shared<peers::GsmPhone>(peers::PhoneScript{.submitReply = c.submitReply});
    peers::PtySimulator device(phone);
    Configure(ltDirectLink, kGateway, device.DevicePath());
    EXPECT_NE(Run({"SMST", "[SMS:+4917112345]", c.name}), 0);
    EXPECT_EQ(phone->Pdus().size(), 1u);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), ++expected);
    EXPECT_EQ(messages.back().Sent, c.state) << messages.back().Receipt;
    EXPECT_EQ(messages.back().Folder, c.state == msFailed ? "Failed" : "Sent");
    EXPECT_NE(messages.back().Receipt.find(c.receipt), std::string::npos) << messages.back().Receipt;
  }
}

// A window run told to quit (SIGTERM or SIGINT) while a slow phone (every
// answer 1 s late) has the message: a quit before the phone prompted for
// the PDU sends nothing; one after the PDU went out waits for the phone's
// answer and files what it said.
TEST_F(PhoneRunTest, AQuitDuringASendSendsNothingBeforeTheHandOverAndWaitsForThePhoneAfterIt) {
  struct Case {
    const char* name;
    int signal;
    int afterSubmitCommandMs;  // from AT+CMGS= reaching the phone to the signal; -1: once the PDU reached it
    bool sent;
  } cases[] = {
      {"SIGTERM after the PDU", SIGTERM, -1, true},
      {"SIGINT after the PDU", SIGINT, -1, true},
      // The prompt comes 1 s after the command: far from the signal.
      {"SIGTERM before the prompt", SIGTERM, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto phone = std::make_shared<peers::GsmPhone>(peers::PhoneScript{.answerDelayMs = 1000});
    peers::PtySimulator device(phone);
    Configure(ltDirectLink, kGateway, device.DevicePath());
    const std::string id = AddMessageToDB("20260101120000", "[SMS:+4917112345]", {c.name}, mtText, "Outbox");
    auto run = Start({}, Environment());
    size_t at = 0;
    ASSERT_TRUE(WaitFor([&] {
      const auto commands = phone->Commands();
      for (at = 0; at < commands.size(); ++at)
        if (commands[at].rfind("AT+CMGS=", 0) == 0) return true;
      return false;
    }));
    if (c.afterSubmitCommandMs < 0) {
      // The phone answers the PDU a second after it came: the signal falls in that wait.
      ASSERT_TRUE(WaitFor([&] { return !phone->Pdus().empty(); }));
    } else {
      const int64_t reached = phone->CommandTimesMs()[at];
      QThread::msleep(static_cast<unsigned long>(
          std::max<int64_t>(0, reached + c.afterSubmitCommandMs - SteadyNowMs())));
    }
    ::kill(static_cast<pid_t>(run->processId()), c.signal);
    EXPECT_EQ(Finish(*run, 60000), 0);
    EXPECT_EQ(phone->Pdus().size(), c.sent ? 1u : 0u);
    TMessageType m;
    for (const auto& message : Messages())
      if (message.ID == id) m = message;
    ASSERT_EQ(m.ID, id);
    if (c.sent) {
      EXPECT_EQ(m.Sent, msSent) << m.Receipt;
      EXPECT_EQ(m.Folder, "Sent");
    } else {
      EXPECT_NE(m.Sent, msSent) << m.Receipt;
      EXPECT_NE(m.Folder, "Sent");
      EXPECT_TRUE(device.WaitForReceived("\x1B", 3000));  // the submit command taken back
    }
    EXPECT_EQ(m.Receipt.find("No compatible mobile phone answers"), std::string::npos) << m.Receipt;
  }
}
