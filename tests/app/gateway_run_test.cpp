// Command-line sends through an internet gateway (the local HTTP test server).
#include <QImage>

#include <cstdio>

#include "encoding/charset.h"
#include "tests/app/app_fixture.h"
#include "tools/art/gif_writer.h"
#include "tests/peers/tls_http_peer.h"

TEST_F(AppTest, TextThroughTheGatewayIsSentAndFiledWithItsMessageId) {
  EXPECT_EQ(Run({"SMST", "[SMS:+4412345]", "hello", "world"}), 0);
  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_NE(sends[0].find("to=%2B4412345"), std::string::npos) << sends[0];
  EXPECT_NE(sends[0].find("text=hello%20world"), std::string::npos) << sends[0];
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Sent, msSent);
  EXPECT_EQ(messages[0].Folder, "Sent");
  EXPECT_NE(messages[0].Receipt.find("MsgID=4711"), std::string::npos) << messages[0].Receipt;
  EXPECT_EQ(messages[0].Message[0], "hello world");
  // Start-up and shut-down lines in their order; the offscreen platform has no tray.
  const std::string log = Log();
  size_t at = 0;
  for (const char* line : {"Application started with command line parameters =>",
                           "velmira SMST [SMS:+4412345] hello world", "Running on ",
                           "Triggered from service", "CMD application terminated"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(log.find("Create MainForm"), std::string::npos);
}

// The gateway's refusal fails the record; a request that went out and got
// no clear answer may have been sent, and is filed so.
TEST_F(AppTest, ARefusingGatewayFailsTheRecordAndAStalledOneMayHaveSentIt) {
  struct Case {
    const char* name;
    testpeers::HttpReply reply;
    std::string receipt;  // part of the result text
    bool refused = true;
  } cases[] = {
      {"refused", {200, "-5"}, "INVALID_USER_OR_PASSWORD"},
      // An error answer keeps its own reason (its first line); the address
      // advice is for a gateway that did not answer.
      {"server error", {500, "Internal trouble\r\nat line 7"}, "HTTP status 500: Internal trouble =>"},
      // A redirect accepts nothing, whatever its body says, and refuses
      // nothing either: the gateway may have acted before it.
      {"redirect", {302, "ID: 9"}, "HTTP status 302 =>", false},
      // The request went out: the gateway may deliver it yet.
      {"stalled", {200, "", /*stall=*/true}, "No answer from the gateway in time after the request", false},
  };
  // A stalled request ends at the transfer time-out.
  dir_->Write("velmira.ini", "[Settings]\r\nInetTransferTimeoutMs=1000\r\nInetConnectTimeoutMs=1000\r\n");
  size_t expected = 0;
  for (const auto& c : cases) {
    SetGatewayReply(c.reply);
    EXPECT_EQ(Run({"SMST", "[SMS:+4412345]", c.name}), c.refused ? 255 : 5) << c.name;
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), ++expected) << c.name;
    EXPECT_EQ(messages.back().Sent, c.refused ? msFailed : msMayHaveBeenSent) << c.name;
    EXPECT_EQ(messages.back().Folder, c.refused ? "Failed" : "Sent") << c.name;
    EXPECT_NE(messages.back().Receipt.find(c.receipt), std::string::npos) << c.name << ": " << messages.back().Receipt;
    EXPECT_EQ(messages.back().Receipt.find("Check the gateway's address"), std::string::npos) << c.name;
  }
}

// A request the gateway got, whose answer broke off (a "200" whose body
// begins "ID: 7" and then stops), never came whole or was empty: it may
// have been sent, and the result says why, without the advice to check the
// gateway's address, which is for a gateway that was never reached.
TEST_F(AppTest, ADeliveredRequestWhoseReplyBreaksOffIsNotCalledUnanswered) {
  testpeers::HttpReply cut{200, "ID: 7\r\nmore to come"};
  cut.cutBodyAfter = 5;
  testpeers::HttpReply nothing{200, "ID: 7"};
  nothing.closeAtOnce = true;
  testpeers::HttpReply endless{200, "ID: 7\r\n"};
  endless.endless = true;
  struct Case {
    const char* name;
    testpeers::HttpReply reply;
  } cases[] = {{"cut", cut}, {"nothing", nothing}, {"endless", endless}};
  size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetGatewayReply(c.reply);
    EXPECT_NE(Run({"SMST", "[SMS:+4412345]", c.name}), 0);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), ++expected);
    EXPECT_NE(messages.back().Sent, msSent);
    EXPECT_NE(messages.back().Receipt.find("The gateway's reply broke off or could not be read whole"),
              std::string::npos)
        << messages.back().Receipt;
    EXPECT_EQ(messages.back().Receipt.find("Check the gateway's address"), std::string::npos)
        << messages.back().Receipt;
  }
  // A gateway that cannot be reached got nothing: that advice is for it.
  SetGatewayReply({200, "ID: 7"});
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_CONNECT_TO",
             QString::fromStdString(std::string(kGatewayHost) + ":80:127.0.0.1:" +
                                    std::to_string(testsupport::FreeLoopbackPort())));
  EXPECT_EQ(Finish(*Start({"SMST", "[SMS:+4412345]", "unreached"}, env)), 255);
  EXPECT_NE(Messages().back().Receipt.find("Check the gateway's address"), std::string::npos)
      << Messages().back().Receipt;
}

// A reply that fits none of the gateway's rules: the gateway answered, so
// the result quotes that answer once and names the field that would accept
// it; once the service names it there, the same reply files the message Sent.
TEST_F(AppTest, AnUnknownReplyIsQuotedOnceAndTheServicesOwnAcceptanceDecides) {
  // A gateway of the user's own: none of the rules of a gateway the program knows.
  TPagerService own;
  ASSERT_EQ(DBGetRecord(fDB->DBPagerService, kGateway, own), DBResult::Done);
  own.Parameter1 = "http://127.0.0.1:" + std::to_string(server_.Port());
  ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, kGateway, own), DBResult::Done);
  SetGatewayReply({200, "0: Accepted for delivery"});
  // The gateway had the request and said something unknown: it may have sent it.
  EXPECT_EQ(Run({"SMST", "[SMS:+4412345]", "first"}), 5);
  const std::string receipt = Messages().back().Receipt;
  EXPECT_EQ(Messages().back().Sent, msMayHaveBeenSent);
  EXPECT_EQ(Messages().back().Folder, "Sent");
  EXPECT_NE(receipt.find("The gateway answered: \"0: Accepted for delivery\". The message may have been accepted"),
            std::string::npos)
      << receipt;
  EXPECT_NE(receipt.find("Accepted Reply"), std::string::npos) << receipt;
  EXPECT_EQ(receipt.find("Accepted for delivery, "), std::string::npos) << receipt;
  EXPECT_EQ(receipt.find("does not respond"), std::string::npos) << receipt;

  struct Case {
    const char* field;
    const char* reply;
    int exitCode;
  } cases[] = {
      {"0:|3:", "0: Accepted for delivery", 0},
      {"0:|3:", "3: Queued for later delivery\n", 0},
      {" 0: | 3: ", "3: Queued", 0},
      {"0:|3:", "ID: 7", 5},  // the service's own acceptance alone decides
      {"0:|3:", "Sender missing and no global set, rejected", 5},
  };
  for (const Case& c : cases) {
    TPagerService s;
    ASSERT_EQ(DBGetRecord(fDB->DBPagerService, kGateway, s), DBResult::Done);
    s.AcceptedReply = c.field;
    ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, kGateway, s), DBResult::Done);
    SetGatewayReply({202, c.reply});
    EXPECT_EQ(Run({"SMST", "[SMS:+4412345]", c.reply}), c.exitCode) << c.field << " " << c.reply;
    EXPECT_EQ(Messages().back().Sent, c.exitCode == 0 ? msSent : msMayHaveBeenSent) << c.reply;
  }
}

TEST_F(AppTest, ContactListSendsOneRecordPerMemberInListOrder) {
  AddContact("Ann", "+111");
  AddContact("Bob", "+222");
  AddContact("Cat", "+333");
  ASSERT_EQ(SaveContactList("friends", "", {"Cat", "Ann", "Bob"}), DBResult::Done);
  const size_t connections = server_.ConnectionCount();
  EXPECT_EQ(Run({"SMST", ">friends", "meeting", "at", "noon"}), 0);
  // One connection to the gateway and one to the credit host serve every
  // message of the run.
  EXPECT_LE(server_.ConnectionCount() - connections, 2u);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 3u);
  const char* order[] = {"Cat", "Ann", "Bob"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(messages[i].Recipient, order[i]);
    EXPECT_EQ(messages[i].Sent, msSent);
  }
  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 3u);
  EXPECT_NE(sends[0].find("to=%2B333"), std::string::npos);
  EXPECT_NE(sends[2].find("to=%2B222"), std::string::npos);
}

// The pauses after a request (200 ms) and after filing (1000 ms) follow the
// gateway from one run to the next: the second run's request comes at least
// that long after the first run's, though neither run waits after its message.
TEST_F(AppTest, TwoRunsBackToBackKeepThePrescribedSpacingOnTheWire) {
  EXPECT_EQ(Run({"SMST", "[SMS:+4412345]", "first"}, 1), 0);
  EXPECT_EQ(Run({"SMST", "[SMS:+4412345]", "second"}, 1), 0);
  std::vector<int64_t> sendTimes;
  const auto lines = server_.RequestLines();
  const auto times = server_.RequestTimesMs();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(" /send?") != std::string::npos) sendTimes.push_back(times[i]);
  ASSERT_EQ(sendTimes.size(), 2u);
  EXPECT_GE(sendTimes[1] - sendTimes[0], 1200);
}

TEST_F(AppTest, CommandLineGrammar) {
  dir_->Write("note.TXT", "from a file\r\n");
  dir_->Write("operators.db", "Alpha:23415\r\n");
  dir_->Write("logo.gif", "GIF89a");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string storedLine;  // the new record's first line; no record for exit 2
    int lines = 1;
  } cases[] = {
      {"debug switch", {"/DEBUG", "SMST", "[SMS:1]", "hi"}, 0, "hi"},
      {"lower-case keyword", {"smsf", "[SMS:1]", "flash"}, 0, "flash"},
      {"unknown keyword is a text", {"PING", "[SMS:1]", "pong"}, 0, "pong"},
      {"a .TXT file", {"SMST", "[SMS:1]", dir_->File("note.TXT")}, 0, "from a file"},
      {"UTF-8 text into the code page", {"SMST", "[SMS:1]", "Grüße"}, 0, "Gr\xFC\xDF" "e"},
      {"/debug and a name without text: nothing to send", {"/debug", "SMST", "Bob"}, 2, ""},
      {"an empty text", {"SMST", "[SMS:1]", ""}, 2, ""},
      {"only blanks and line breaks", {"SMST", "[SMS:1]", " \r\n "}, 2, ""},
      {"missing file", {"SMSR", "[SMS:1]", dir_->File("none.txt")}, 2, ""},
      {"unknown operator", {"SMSOL", "[SMS:1]", "Beta:20801", dir_->File("logo.gif")}, 2, ""},
      {"unknown contact list", {"SMST", ">nobody", "hi"}, 2, ""},
      {"refused number", {"SMST", "[SMS:12&to=99]", "hi"}, 2, ""},
      {"control character in the recipient", {"SMST", "Bob\x01", "hi"}, 2, ""},
  };
  size_t records = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.exitCode) << c.name;
    const auto messages = Messages();
    if (c.exitCode == 2) {
      EXPECT_EQ(messages.size(), records) << c.name;
      continue;
    }
    ASSERT_EQ(messages.size(), ++records) << c.name;
    EXPECT_EQ(messages.back().NbrMsgLines, c.lines) << c.name;
    EXPECT_EQ(messages.back().Message[0], c.storedLine) << c.name;
    EXPECT_EQ(messages.back().Sent, c.exitCode == 0 ? msSent : msFailed) << c.name;
  }
  EXPECT_EQ(Messages()[1].Type, mtFlash);
  EXPECT_NE(Log().find("Create MainForm"), std::string::npos);  // the /DEBUG run
  // A refusal says why on standard error.
  const Outcome empty = RunCaptured({"SMST", "[SMS:1]", ""}, Environment());
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_NE(empty.err.find("nothing to send"), std::string::npos) << empty.err;
}

TEST_F(AppTest, ArgumentsArriveInTheConfiguredCodePage) {
  Configure(ltInternet, kGateway, "", /*Cyrillic, code page 1251*/ 6);
  EXPECT_EQ(Run({"SMST", "[SMS:1]", "Привет"}), 0);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Message[0], "\xCF\xF0\xE8\xE2\xE5\xF2");
}

TEST_F(AppTest, GatewayParameter1NamesSchemeAndPortAndTlsPeersAreVerified) {
  TlsHttpPeer tls("ID: 7");
  testpeers::HttpTestServer plain;
  plain.SetDefaultReply({200, "ID: 8"});
  const std::string tlsBase = "https://127.0.0.1:" + std::to_string(tls.Port());
  const std::string plainBase = "http://127.0.0.1:" + std::to_string(plain.Port());
  struct Case {
    const char* name;
    std::string parameter1;
    bool trustTheTestCa;
    int exitCode;
  } cases[] = {
      {"https on its port, the test CA trusted", tlsBase, true, 0},
      {"https with a / at the end, in capitals", "HTTPS://127.0.0.1:" + std::to_string(tls.Port()) + "/", true, 0},
      {"https, the certificate not trusted", tlsBase, false, 255},
      {"http on its port", plainBase, false, 0},
  };
  for (const Case& c : cases) {
    TPagerService s;
    ASSERT_EQ(DBGetRecord(fDB->DBPagerService, kGateway, s), DBResult::Done);
    s.Parameter1 = c.parameter1;
    ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, kGateway, s), DBResult::Done);
    dir_->Write("velmira.ini", c.trustTheTestCa ? "[Settings]\r\nInetCaFile=" + tls.CaFile() + "\r\n" : "");
    EXPECT_EQ(Run({"SMST", "[SMS:+1]", c.name}), c.exitCode) << c.name;
    EXPECT_EQ(Messages().back().Sent, c.exitCode == 0 ? msSent : msFailed) << c.name;
  }
  ASSERT_EQ(tls.RequestLines().size(), 2u);  // the untrusted peer got no request
  EXPECT_EQ(tls.RequestLines()[0].rfind("GET /send?user=tester&", 0), 0u) << tls.RequestLines()[0];
  ASSERT_EQ(plain.RequestLines().size(), 1u);
  EXPECT_NE(plain.RequestLines()[0].find("text=http%20on%20its%20port"), std::string::npos);
  EXPECT_TRUE(SendRequests().empty());  // nothing went to the gateway's usual host
}

TEST_F(AppTest, GatewayParameter1WithoutASchemeIsReadAsBefore) {
  // "host:port" without a scheme: the text before ":" is the host, on port 80.
  TPagerService s;
  ASSERT_EQ(DBGetRecord(fDB->DBPagerService, kGateway, s), DBResult::Done);
  s.Parameter1 = std::string(kGatewayHost) + ":8765";
  ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, kGateway, s), DBResult::Done);
  EXPECT_EQ(Run({"SMST", "[SMS:+1]", "old record"}), 0);
  EXPECT_EQ(SendRequests().size(), 1u);  // reached through the connect-to entry for port 80
}

namespace {


// The bitmap hex a gateway received, as a phone gets it: a picture message
// (version, empty text item, bitmap item) in three 8-bit SMS-SUBMIT parts to
// port 158A, each with its concatenation header.
std::vector<std::string> PictureMessagePdus(const std::string& bitmapHex) {
  const std::string payload = "30" "000000" "02010000481C01" + bitmapHex;
  std::vector<std::string> pdus;
  const size_t piece = (payload.size() + 5) / 6 * 2;  // three pieces of whole octets
  for (size_t n = 0; n < 3; ++n) {
    const std::string ud = "0B0504158A00000003010" "3" "0" + std::to_string(n + 1) + payload.substr(n * piece, piece);
    char udl[3];
    std::snprintf(udl, sizeof udl, "%02X", static_cast<unsigned>(ud.size() / 2));
    pdus.push_back("00" "41" "00" "04" "81" "2143" "00" "04" + std::string(udl) + ud);
  }
  return pdus;
}

bool Stripe(int x, int y) { return (x + y) % 7 == 0 || y == 27; }

}  // namespace

// A gateway that takes the picture as bitmap hex gets the whole bitmap:
// decoded by gammu, it is the picture given on the command line.
TEST_F(AppTest, APictureReachesABitmapGatewayWhole) {
  TPagerService s = testsupport::LoopbackGatewayService(kGateway, kGatewayHost, "tester");
  s.Parameter4 = "HEXIMG";
  ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, kGateway, s), DBResult::Done);
  server_.SetReply("/bin", {200, "ID=4712"});
  dir_->Write("stripe.gif", art::TwoColourGif(72, 28, Stripe));
  EXPECT_EQ(Run({"SMSP", "[SMS:+4479]", dir_->File("stripe.gif")}), 0);
  std::vector<std::string> pictures;
  for (const auto& line : server_.RequestLines())
    if (line.find(" /bin?") != std::string::npos) pictures.push_back(line);
  ASSERT_EQ(pictures.size(), 1u);
  const std::string data = testsupport::QueryValue(pictures[0], "data");
  ASSERT_EQ(data.size(), 504u) << data;
  const QJsonArray linked = DecodeWithGammu(PictureMessagePdus(data))["linked"].toArray();
  ASSERT_EQ(linked.size(), 1);
  const QJsonArray xpm =
      linked[0].toObject()["Entries"].toArray()[0].toObject()["Bitmap"].toArray()[0].toObject()["XPM"].toArray();
  ASSERT_EQ(xpm.size(), 3 + 28);
  for (int y = 0; y < 28; ++y) {
    std::string expected;
    for (int x = 0; x < 72; ++x) expected += Stripe(x, y) ? '#' : ' ';
    EXPECT_EQ(xpm[3 + y].toString().toStdString(), expected) << "row " << y;
  }
  EXPECT_EQ(testsupport::QueryValue(pictures[0], "text"), "");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Sent, msSent);
}

// What the display shows is what a bitmap gateway gets: a smaller picture
// goes out at the top left, white around it (where the display shows it);
// a larger one, or one with a colour other than black and white, would go
// out cut or blank, and is refused before anything is queued, with the reason.
TEST_F(AppTest, APictureGoesToABitmapGatewayAsShownOrIsRefusedWithTheReason) {
  TPagerService s = testsupport::LoopbackGatewayService(kGateway, kGatewayHost, "tester");
  s.Parameter4 = "HEXIMG";
  ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, kGateway, s), DBResult::Done);
  server_.SetReply("/bin", {200, "ID=4712"});
  auto block = [](int x, int y) { return x >= 80 && y >= 30; };
  std::string grey = art::TwoColourGif(72, 28, Stripe);
  grey.replace(13, 3, "\x30\x30\x30");  // the palette's black made dark grey
  dir_->Write("grey.gif", grey);
  dir_->Write("small.gif", art::TwoColourGif(40, 20, Stripe));
  dir_->Write("large.gif", art::TwoColourGif(144, 56, block));
  struct Case {
    const char* file;
    const char* refusal;  // part of the reason on standard error; none: sent
  } cases[] = {
      {"small.gif", nullptr},
      {"large.gif", "is 144 x 56 pixels; a picture message carries at most 72 x 28"},
      {"grey.gif", "is not black and white (#303030 at 0,0)"},
  };
  for (const Case& c : cases) {
    server_.ClearRequests();
    const Outcome o = RunCaptured({"SMSP", "[SMS:+4479]", dir_->File(c.file)}, Environment());
    std::vector<std::string> pictures;
    for (const auto& line : server_.RequestLines())
      if (line.find(" /bin?") != std::string::npos) pictures.push_back(line);
    if (c.refusal) {
      EXPECT_EQ(o.exitCode, 2) << c.file;
      EXPECT_NE(o.err.find(c.refusal), std::string::npos) << c.file << ": " << o.err;
      EXPECT_TRUE(pictures.empty()) << c.file;
      continue;
    }
    EXPECT_EQ(o.exitCode, 0) << c.file << ": " << o.err;
    ASSERT_EQ(pictures.size(), 1u) << c.file;
    const QJsonArray linked =
        DecodeWithGammu(PictureMessagePdus(testsupport::QueryValue(pictures[0], "data")))["linked"].toArray();
    ASSERT_EQ(linked.size(), 1) << c.file;
    const QJsonArray xpm =
        linked[0].toObject()["Entries"].toArray()[0].toObject()["Bitmap"].toArray()[0].toObject()["XPM"].toArray();
    ASSERT_EQ(xpm.size(), 3 + 28);
    for (int y = 0; y < 28; ++y) {
      std::string expected;
      for (int x = 0; x < 72; ++x) expected += x < 40 && y < 20 && Stripe(x, y) ? '#' : ' ';
      EXPECT_EQ(xpm[3 + y].toString().toStdString(), expected) << c.file << " row " << y;
    }
  }
  for (const TMessageType& m : Messages()) EXPECT_EQ(m.Sent, msSent);  // nothing refused was stored
  EXPECT_EQ(Messages().size(), 1u);
}

// A gateway that takes the GIF file itself gets GIF pictures only: any other
// file is refused before anything is queued, with the reason on standard error.
TEST_F(AppTest, AGatewayTakingTheFileGetsOnlyGifPictures) {
  QImage png(72, 28, QImage::Format_RGB32);
  png.fill(Qt::black);
  ASSERT_TRUE(png.save(QString::fromStdString(dir_->File("picture.png")), "PNG"));
  dir_->Write("notes.txt", "root:x:0:0:root:/root:/bin/bash\n");
  for (const char* type : {"SMSP", "SMSGL"}) {
    for (const char* file : {"picture.png", "notes.txt"}) {
      const Outcome o = RunCaptured({type, "[SMS:+1]", dir_->File(file)}, Environment());
      EXPECT_EQ(o.exitCode, 2) << type << " " << file;
      EXPECT_NE(o.err.find("is no GIF picture"), std::string::npos) << o.err;
    }
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(server_.RequestLines().empty());
}

// Text the configured character set cannot hold is refused before anything
// is queued, with the set to choose on standard error; once that set is
// configured, the same text goes out as written.
TEST_F(AppTest, TextOutsideTheCharacterSetIsRefusedBeforeQueueing) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* hint;
  } cases[] = {
      {"Cyrillic with the Latin set", {"SMST", "[SMS:+1]", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
       "ISO (ISO 8859-5 Cyrillic)"},
      {"a Polish name", {"SMST", "\xC5\x81ukasz", "hi"}, "ISO (ISO 8859-4 Baltic)"},
      {"a Chinese letter", {"SMSF", "[SMS:+1]", "\xE4\xB8\xAD"}, "No character set"},
      {"an emoji", {"SMST", "[SMS:+1]", "ok \xF0\x9F\x98\x80"}, "No character set"},
  };
  for (const Case& c : cases) {
    const Outcome o = RunCaptured(c.args, Environment());
    EXPECT_EQ(o.exitCode, 2) << c.name;
    EXPECT_NE(o.err.find(c.hint), std::string::npos) << c.name << ": " << o.err;
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(SendRequests().empty());

  Configure(ltInternet, kGateway, "", csCyrillic);
  EXPECT_EQ(Run(cases[0].args), 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Message[0], "\xCF\xF0\xE8\xE2\xE5\xF2");  // in code page 1251
}

// A type the configured centre's capabilities exclude is refused before
// anything is queued (a TAP centre would page a picture as hex, or the
// local path of a WAP download).
TEST_F(AppTest, ATypeTheCentreDoesNotTakeIsRefusedBeforeQueueing) {
  TPagerService tap;
  tap.ServiceName = "Pager";
  tap.AccessID = "5551234";
  tap.Parameter1 = "1200,E,7,1";
  tap.Protocol = spXIO;
  tap.Capability = "10000000";  // flash only
  AddService(tap);
  Configure(ltModem, "Pager");
  dir_->Write("stripe.gif", art::TwoColourGif(72, 28, Stripe));
  dir_->Write("operators.db", "Alpha:23415\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"SMSP", "[SMS:+1]", dir_->File("stripe.gif")},
        std::vector<std::string>{"SMSWAP", "[SMS:+1]", dir_->File("stripe.gif")},
        std::vector<std::string>{"SMSOL", "[SMS:+1]", "Alpha:23415", dir_->File("stripe.gif")},
        std::vector<std::string>{"SMSR", "[SMS:+1]", dir_->File("operators.db")}}) {
    const Outcome o = RunCaptured(args, Environment());
    EXPECT_EQ(o.exitCode, 2) << args[0];
    EXPECT_NE(o.err.find("does not take this type"), std::string::npos) << args[0] << ": " << o.err;
  }
  EXPECT_TRUE(Messages().empty());
}

// A link that cannot send through its centre queues nothing (exit 2, with
// the reason), and nothing reaches the gateway, even one that answers "ID:"
// to anything: a modem link whose centre is a gateway, and a gateway made
// with New (an address and an account, but no paths or key names).
TEST_F(AppTest, ALinkThatCannotSendThroughItsCentreIsRefusedBeforeQueueing) {
  server_.SetDefaultReply({200, "ID: 1\n"});
  TPagerService made;
  made.ServiceName = "Made with New";
  made.AccessID = "me";
  made.AccessPassword = "secret";
  made.Parameter1 = std::string("http://") + kGatewayHost;
  made.Protocol = spInternet;
  made.Capability = "0000000000";
  AddService(made);
  struct Case {
    int link;
    std::string central, reason;
  } cases[] = {
      {ltModem, kGateway, "The modem link dials an SMS centre (UCP or TAP), and this is an internet gateway"},
      {ltInternet, "Made with New", "This gateway cannot send yet. It lacks its paths and key names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.central);
    Configure(c.link, c.central);
    const Outcome o = RunCaptured({"SMST", "[SMS:+4412345]", "hello"}, Environment());
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(server_.RequestLines().empty());
    // A message queued while the link still reached the centre is not sent
    // through it either once the link changed: not sent, with the reason.
    const std::string id = AddMessageToDB("20260101120000", "[SMS:+4412345]", {"queued before"}, mtText, "Outbox");
    auto run = Start({}, Environment());
    ASSERT_TRUE(WaitFor([&] { return Messages().size() == 1 && Messages()[0].Sent == msFailed; }));
    run->terminate();
    EXPECT_EQ(Finish(*run), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].ID, id);
    EXPECT_EQ(Messages()[0].Sent, msFailed);
    EXPECT_NE(Messages()[0].Receipt.find(c.reason), std::string::npos) << Messages()[0].Receipt;
    EXPECT_TRUE(server_.RequestLines().empty());
    DBDeleteRecord(fDB->DBMessages, id);
  }
  EXPECT_EQ(Log().find("secret"), std::string::npos);
}

// A file that holds no tune, or more tune than a message carries, is refused
// before anything is queued (exit 2, with the reason); a tune goes out.
TEST_F(AppTest, RingToneFileThatIsNoTuneOrTooLongQueuesNothing) {
  std::string longTune = "Long:d=4,o=5,b=100:c";
  for (int i = 0; i < 120; ++i) longTune += ",8d";
  const struct {
    const char* file;
    std::string bytes;
    int exitCode;
    const char* reason;
  } cases[] = {
      {"letter.txt", "Dear Bob, \nsee you soon.\n", 2, "holds no ring tone"},
      {"empty.txt", "", 2, "holds no ring tone"},
      {"long.txt", longTune + "\n", 2, "The ring tone is too long"},
      {"tune.txt", "Tune:d=4,o=5,b=100:8c,8e,8g\n", 0, ""},
  };
  server_.SetReply("/ring", {200, "ID=4711"});
  for (const auto& c : cases) {
    dir_->Write(c.file, c.bytes);
    const Outcome o = RunCaptured({"SMSR", "[SMS:+1]", dir_->File(c.file)}, Environment());
    EXPECT_EQ(o.exitCode, c.exitCode) << c.file << ": " << o.err;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.file << ": " << o.err;
  }
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Message[0], "Tune:d=4,o=5,b=100:8c,8e,8g");
  EXPECT_EQ(messages[0].Sent, msSent);
}

// What cannot go out as written is refused before anything is queued, with
// advice that helps on the configured link: a flash text longer than one
// message, and on a UCP centre's link a letter the GSM alphabet lacks (the
// character set setting changes nothing there).
TEST_F(AppTest, ALongFlashTextOrALetterTheUcpLinkLacksIsRefusedBeforeQueueing) {
  AddCentre("Centre", spUCP, "1000000000");
  struct Case {
    const char* name;
    int linkType;
    const char* central;
    std::vector<std::string> args;
    const char* said;     // on standard error
    const char* notSaid;  // advice that would not help
  } cases[] = {
      {"flash of 161", ltInternet, kGateway, {"SMSF", "[SMS:+1]", std::string(161, 'f')},
       "a flash message holds at most 160", ""},
      {"flash of 200 to a centre", ltModem, "Centre", {"SMSF", "[SMS:+1]", std::string(200, 'f')},
       "a flash message holds at most 160", ""},
      {"Cyrillic to a UCP centre", ltModem, "Centre", {"SMST", "[SMS:+1]", "\xD0\xA1\xD0\xB5\xD1\x82\xD1\x8C"},
       "the GSM alphabet, which the UCP centre takes, lacks the character U+0421", "Choose"},
      // A centre gets septets: an extension character takes two.
      {"flash of 100 braces to a centre", ltModem, "Centre", {"SMSF", "[SMS:+1]", std::string(100, '{')},
       "200 septets; a flash message holds at most 160", ""},
      {"flash of 159 and a euro sign to a centre", ltModem, "Centre",
       {"SMSF", "[SMS:+1]", std::string(159, 'f') + "\xE2\x82\xAC"}, "161 septets; a flash message holds at most 160",
       ""},
      {"a control character to the gateway", ltInternet, kGateway, {"SMST", "[SMS:+1]", "ring\x07" "bell"},
       "a control character: U+0007", ""},
  };
  for (const Case& c : cases) {
    Configure(c.linkType, c.central);
    const Outcome o = RunCaptured(c.args, Environment());
    EXPECT_EQ(o.exitCode, 2) << c.name;
    EXPECT_NE(o.err.find(c.said), std::string::npos) << c.name << ": " << o.err;
    if (*c.notSaid) {
      EXPECT_EQ(o.err.find(c.notSaid), std::string::npos) << c.name << ": " << o.err;
    }
  }
  EXPECT_TRUE(Messages().empty());
  // A flash text of one message's length goes out whole.
  Configure(ltInternet, kGateway);
  EXPECT_EQ(Run({"SMSF", "[SMS:+1]", std::string(160, 'f')}), 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Message[0], std::string(160, 'f'));
}
