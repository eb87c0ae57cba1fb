// The UCP sender against a simulated modem and UCP centre: the centre parses
// every frame on its own; Smart Messaging frames are decoded by gammu.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/globals.h"
#include "common/language.h"
#include "tests/engine/centres/centre_session.h"
#include "tests/peers/ucp_centre.h"

namespace centres {
namespace {

using peers::UcpCentre;
using peers::UcpField;
using peers::UcpParsedFrame;

const std::string kOperatorLogoBitmap = "80" + std::string(250, '0');  // pixel (0, 0)

class UcpSession : public CentreSession {
 protected:
  std::shared_ptr<UcpCentre> Centre(UcpCentre::Answer answer) {
    auto centre = std::make_shared<UcpCentre>(answer);
    centre_ = centre;
    StartModem(centre);
    return centre;
  }
  bool Send(const std::string& number, const std::string& message, int32_t type,
            const std::string& senderID = "", const std::string& password = "secret",
            const std::string& device = "", const std::string& lineInit = "") {
    return sender_->SendAlphaNumPagerMsgUCP(device.empty() ? Device() : device, 1, kService,
                                            kServiceNumber, password, number, senderID, message,
                                            kComSettings, lineInit, type);
  }
  // The frame the centre received last, checked by the centre's parser.
  UcpParsedFrame LastFrame() {
    const auto frames = centre_->Frames();
    EXPECT_FALSE(frames.empty());
    if (frames.empty()) return {};
    EXPECT_TRUE(frames.back().valid) << frames.back().error;
    return frames.back();
  }
  void ExpectConnectionEnded(int connections = 1) {
    EXPECT_FALSE(link_->IsOpen());
    EXPECT_FALSE(sender_->PagerServiceOpen());
    EXPECT_EQ(ConnectionsEnded(), connections);
  }
  std::shared_ptr<UcpCentre> centre_;
};

// A JSON value written compactly, so failures show what gammu read.
std::string Json(const QJsonValue& value) {
  return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

// gammu's reading of frames' XSer and Msg fields.
QJsonObject GammuDecode(const std::vector<UcpParsedFrame>& frames) {
  std::string input;
  for (const auto& f : frames) input += UcpField(f, "XSer") + " " + UcpField(f, "Msg") + "\n";
  std::string out;
  const int rc = testsupport::RunProgram(
      {testsupport::kSystemPython, testsupport::SourceDir() + "/tests/peers/gammu_ucp_check.py"},
      input, &out);
  EXPECT_EQ(rc, 0) << out;
  return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
}

TEST_F(UcpSession, TextIsAcknowledgedAndTheConnectionEnds) {
  AddService("0000001");  // offers a sender ID
  Centre(UcpCentre::Answer::kAck);
  ASSERT_TRUE(Send("+44 7700 (900) 123", "Hello", 1, "+44 (555) 1", "secret", "", "AT&F"));

  EXPECT_EQ(sender_->GetPagerReceipt().rfind(GetMsgText("msgMsgSent") + " => " + kService + " @ ", 0),
            0u)
      << sender_->GetPagerReceipt();
  // The line initialisation goes first; the dashes of the number stay behind.
  EXPECT_EQ(Modem().Commands(), (std::vector<std::string>{"AT&F", "ATDT0800555"}));
  const UcpParsedFrame f = LastFrame();
  EXPECT_EQ(f.trn, "01");
  EXPECT_EQ(f.operation, "01");
  EXPECT_EQ(f.fields, (std::vector<std::string>{"00447700900123", "00445551", "secret", "3",
                                                "48656C6C6F"}));
  ExpectConnectionEnded();
  // The password crossed the line but never reached the log or the trace.
  const std::string log = SessionLogText();
  EXPECT_EQ(log.find("secret"), std::string::npos);
  EXPECT_NE(log.find("****"), std::string::npos);
  const std::string trace = dir_->Read("SERIAL.TRC");
  EXPECT_NE(trace.find("/O/01/"), std::string::npos);
  EXPECT_EQ(trace.find("secret"), std::string::npos);
}

struct TypeCase {
  const char* name;
  int32_t type;
  std::string message;
  std::string trn, mt, nb, mcls;
  std::string gammuEntry;  // "" for a plain text
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class UcpMessageTypes : public UcpSession, public testing::WithParamInterface<TypeCase> {};

TEST_P(UcpMessageTypes, FrameCarriesTheTypeAndGammuReadsIt) {
  const TypeCase& c = GetParam();
  AddService("1111111");
  Centre(UcpCentre::Answer::kAck);
  ASSERT_TRUE(Send("0123", c.message, c.type)) << sender_->GetPagerReceipt();
  const UcpParsedFrame f = LastFrame();
  EXPECT_EQ(f.operation, "51");
  EXPECT_EQ(f.trn, c.trn);
  EXPECT_EQ(UcpField(f, "AdC"), "0123");
  EXPECT_EQ(UcpField(f, "NRq"), "0");
  EXPECT_EQ(UcpField(f, "MT"), c.mt);
  // Smart Messaging data gives its length in bits; flash keeps its fixed "40".
  EXPECT_EQ(UcpField(f, "NB"), c.nb.empty() ? std::to_string(4 * UcpField(f, "Msg").size()) : c.nb);
  EXPECT_EQ(UcpField(f, "MCLs"), c.mcls);
  ExpectConnectionEnded();
  if (c.gammuEntry.empty()) {
    EXPECT_EQ(UcpField(f, "Msg"), "48656C6C6F");
    EXPECT_EQ(UcpField(f, "XSer"), "");
    return;
  }

  const QJsonObject decoded = GammuDecode({f});
  const QJsonArray entries = decoded["entries"].toArray();
  ASSERT_EQ(entries.size(), 1) << QJsonDocument(decoded).toJson().toStdString();
  const QJsonObject entry = entries[0].toObject();
  EXPECT_EQ(entry["id"].toString().toStdString(), c.gammuEntry);
  if (c.type == 3) {
    const QJsonObject tone = entry["ringtone"].toObject();
    EXPECT_EQ(tone["name"].toString(), "Test");
    EXPECT_EQ(Json(tone["notes"]),
              R"([["C 1_8 880 NoSpecialDuration","Dis 1_4 1760 DottedNote"]])");
  } else {
    const QJsonObject bitmap = entry["bitmap"].toObject();
    EXPECT_EQ(bitmap["width"].toInt(), 72);
    EXPECT_EQ(bitmap["height"].toInt(), 14);
    EXPECT_EQ(Json(bitmap["black"]), "[[[0,0]]]");
    if (c.type == 5) {
      EXPECT_EQ(bitmap["network"].toString(), "234 15");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByType, UcpMessageTypes,
    testing::Values(
        TypeCase{"Flash", 2, "Hello", "01", "3", "40", "0", ""},
        TypeCase{"RingTone", 3, "Test:d=4,o=5,b=63:8c,4d#.6", "01", "4", "", "1", "NokiaRingtone"},
        TypeCase{"OperatorLogo", 5, "32F45100480E01" + kOperatorLogoBitmap, "00", "4", "1064", "1",
                 "NokiaOperatorLogo"},
        TypeCase{"GroupLogo", 6, "00480E01" + kOperatorLogoBitmap, "00", "4", "1040", "1",
                 "NokiaCallerLogo"}),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST_F(UcpSession, PictureGoesInThreePartsThatGammuJoins) {
  AddService("1111111");
  // 252 bitmap octets: black pixels at the first and the last place.
  const std::string bitmap = "80" + std::string(500, '0') + "01";
  const std::string parts[3] = {bitmap.substr(0, 240), bitmap.substr(240, 256),
                                bitmap.substr(496)};
  sender_->SetConcatRef(42);
  std::vector<UcpParsedFrame> frames;
  for (int part = 0; part < 3; ++part) {
    Centre(UcpCentre::Answer::kAck);
    sender_->SetPartIndex(part);
    ASSERT_TRUE(Send("0123", parts[part], 4)) << sender_->GetPagerReceipt();
    frames.push_back(LastFrame());
    ExpectConnectionEnded(part + 1);  // one connection per part
  }
  for (int part = 0; part < 3; ++part) {
    EXPECT_EQ(frames[part].trn, "0" + std::to_string(part));
    EXPECT_EQ(UcpField(frames[part], "MMS"), part < 2 ? "1" : "0");
    EXPECT_EQ(UcpField(frames[part], "NB"),
              std::to_string(4 * UcpField(frames[part], "Msg").size()));
  }
  const QJsonArray entries = GammuDecode(frames)["entries"].toArray();
  ASSERT_EQ(entries.size(), 1);
  const QJsonObject picture = entries[0].toObject()["bitmap"].toObject();
  EXPECT_EQ(picture["type"].toString(), "PictureImage");
  EXPECT_EQ(picture["width"].toInt(), 72);
  EXPECT_EQ(picture["height"].toInt(), 28);
  EXPECT_EQ(Json(picture["black"]), "[[[0,0],[71,27]]]");
}

struct FailureCase {
  const char* name;
  UcpCentre::Answer answer;
  std::string dialResult;
  std::string key;
  int connectionsEnded;  // 0: the dial failed, the port was only closed
  std::string reason;    // what follows the key's text and the service, if anything
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class UcpFailures : public UcpSession, public testing::WithParamInterface<FailureCase> {};

TEST_P(UcpFailures, EndWithTheirResultTextAndAClosedPort) {
  const FailureCase& c = GetParam();
  AddService("0000000");
  auto centre = std::make_shared<UcpCentre>(c.answer);
  centre_ = centre;
  StartModem(centre, c.dialResult);
  sender_->BeginSend();
  EXPECT_FALSE(Send("0123", "Hello", 1));
  EXPECT_EQ(sender_->GetPagerReceipt(), Result(c.key, kService) + c.reason);
  // The frame left once the call went through; only a NACK refuses it.
  EXPECT_EQ(sender_->HandedOver(), c.connectionsEnded > 0);
  EXPECT_EQ(sender_->PeerRefused(), c.answer == UcpCentre::Answer::kNack && c.connectionsEnded > 0);
  ExpectConnectionEnded(c.connectionsEnded);
  EXPECT_NE(SessionLogText().find(sender_->GetPagerReceipt()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    ByWayOut, UcpFailures,
    testing::Values(FailureCase{"NotAcknowledged", UcpCentre::Answer::kNack, "CONNECT 9600",
                                "msgSMSCenterMsgNotACK", 1, ". The centre's error: 07 (Authentication failure)"},
                    FailureCase{"SilentCentre", UcpCentre::Answer::kSilent, "CONNECT 9600",
                                "msgCentreNoAnswerAfterHandOver", 1, ""},
                    FailureCase{"Busy", UcpCentre::Answer::kAck, "BUSY", "msgSMSCenterNotRespond", 0, ""},
                    FailureCase{"NoCarrier", UcpCentre::Answer::kAck, "NO CARRIER",
                                "msgSMSCenterNotRespond", 0, ""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A WAP download is uploaded after the dial: its failure keeps the upload's
// own text and still ends the connection.
TEST_F(UcpSession, FailedWapUploadEndsTheConnection) {
  AddService("0000000");
  Centre(UcpCentre::Answer::kAck);
  EXPECT_FALSE(Send("0123", dir_->File("missing.jpg"), 7));
  EXPECT_EQ(sender_->GetPagerReceipt().rfind(GetMsgText("msgFTPUploadFailed"), 0), 0u)
      << sender_->GetPagerReceipt();
  EXPECT_EQ(Modem().Dialled().size(), 1u);
  EXPECT_TRUE(centre_->Frames().empty());
  ExpectConnectionEnded();
}

TEST_F(UcpSession, NoDeviceIsReportedByName) {
  AddService("0000000");
  EXPECT_FALSE(Send("0123", "Hello", 1, "", "secret", "(None)"));
  EXPECT_EQ(sender_->GetPagerReceipt(), Result("msgDeviceDoesNotExist", "(None)"));
  // A named port that does not open has no device part.
  EXPECT_FALSE(Send("0123", "Hello", 1, "", "secret", dir_->File("no-such-modem")));
  EXPECT_EQ(sender_->GetPagerReceipt(), GetMsgText("msgCanNotInitialiseCommPort"));
  EXPECT_FALSE(link_->IsOpen());
}

// Nothing from a command line or a setting may shift the frame's fields.
TEST_F(UcpSession, BadRecipientOrPasswordFailsBeforeTheDial) {
  AddService("0000001");
  Centre(UcpCentre::Answer::kAck);
  EXPECT_FALSE(Send("0123/4", "Hello", 1));
  EXPECT_EQ(sender_->GetPagerReceipt(), Result("msgBadRecipientNumber", "0123/4"));
  EXPECT_FALSE(Send("( )", "Hello", 1));
  EXPECT_EQ(sender_->GetPagerReceipt(), Result("msgBadRecipientNumber", "( )"));
  EXPECT_FALSE(Send("0123", "Hello", 1, "", "se/cret"));
  EXPECT_EQ(sender_->GetPagerReceipt(), Result("msgBadAccessPassword", kService));
  EXPECT_FALSE(Send("0123", "00480E01/F", 6));
  EXPECT_EQ(sender_->GetPagerReceipt(), Result("msgBadMessageData", kService));
  EXPECT_TRUE(Modem().Dialled().empty());
  EXPECT_FALSE(link_->IsOpen());
}

TEST_F(UcpSession, SenderIdGoesOnlyWhenOfferedAndNumeric) {
  struct Case {
    std::string capability, senderID, oadc;
    bool logged;
  };
  const Case cases[] = {
      {"0000000", "+44 555", "", false},   // the service does not offer it
      {"0000001", "+44 555", "0044555", false},
      {"0000001", "ACME/1", "", true},      // alphanumeric: left out, and the result says so
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capability + " " + c.senderID);
    DBDeleteRecord(fDB->DBPagerService, kService);
    AddService(c.capability);
    Centre(UcpCentre::Answer::kAck);
    ASSERT_TRUE(Send("0123", "Hi", 1, c.senderID));
    EXPECT_EQ(UcpField(LastFrame(), "OAdC"), c.oadc);
    EXPECT_EQ(SessionLogText().find("sender ID, which this centre takes only as a number: ACME/1") !=
                  std::string::npos,
              c.logged)
        << SessionLogText();
    EXPECT_EQ(sender_->GetPagerReceipt().find("Sent without the sender ID") != std::string::npos, c.logged)
        << sender_->GetPagerReceipt();
  }
}

}  // namespace
}  // namespace centres

namespace centres {
namespace {

// The extension table's characters go as the escape and their code; a text
// with a character the default alphabet lacks is not sent without it.
TEST_F(UcpSession, ExtensionCharactersAreEscapedAndUnsendableTextsFail) {
  AddService("1111111");
  Centre(UcpCentre::Answer::kAck);
  ASSERT_TRUE(Send("0123", "x[y]z\x80", 1)) << sender_->GetPagerReceipt();
  const UcpParsedFrame f = LastFrame();
  EXPECT_EQ(UcpField(f, f.operation == "01" ? "AMsg" : "Msg"), "781B3C791B3E7A1B65") << f.operation;
  const size_t frames = centre_->Frames().size();
  EXPECT_FALSE(Send("0123", "cr\xEApe", 1));
  EXPECT_EQ(centre_->Frames().size(), frames);
  // The refusal names what the GSM alphabet lacks; no character set helps here.
  EXPECT_EQ(sender_->GetPagerReceipt(), GetMsgText("msgNotInGsmAlphabet") + " \xEA => " + kService);
}

}  // namespace
}  // namespace centres
