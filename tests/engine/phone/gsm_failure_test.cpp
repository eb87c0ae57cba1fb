// Every way a send to a GSM phone can fail, with its exact result text; the
// port is closed afterwards and nothing half-built reaches the phone.
#include <QTimer>

#include "common/language.h"
#include "encoding/charset.h"
#include "tests/engine/phone/gsm_fixture.h"

class GsmFailureTest : public GsmFixture {};

TEST_F(GsmFailureTest, RefusalsOfThePhoneGiveTheirResultTexts) {
  const std::string noPhone = GetMsgText("msgNoCompatibleMobilePhone");
  const std::string notSupported = GetMsgText("msgCSNotSupported");
  ASSERT_FALSE(noPhone.empty());
  struct Row {
    const char* name;
    peers::PhoneScript script;
    std::string receipt;  // with DEVICE for the device path
    std::string lastCommand;
  };
  const std::vector<Row> rows = {
      {"AT refused", {.atReply = "ERROR"}, noPhone + " => DEVICE", "AT"},
      {"character set refused, list given",
       {.acceptedSets = {"IRA"}},
       notSupported + "\"GSM\",\"IRA\",\"UCS2\" =>DEVICE",
       "AT+CSCS=?"},
      {"character set and list refused",
       {.acceptedSets = {}, .setList = "ERROR"},
       noPhone + " => DEVICE",
       "AT+CSCS=?"},
      {"PDU mode refused", {.cmgfReply = "ERROR"}, noPhone + " => DEVICE", "AT+CMGF=0"},
      {"no prompt", {.prompt = false}, noPhone + " => DEVICE", "AT+CMGS=19"},
      // An "OK" inside an unsolicited line answers no command.
      {"AT answered by an unsolicited line only",
       {.atReply = "+CUSD: 0,\"Your BOOKING is confirmed\",15"},
       noPhone + " => DEVICE",
       "AT"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    StartPhone(row.script);
    EXPECT_FALSE(Send("+491711234567", "Hello", mtText));
    std::string receipt = row.receipt;
    receipt.replace(receipt.find("DEVICE"), 6, Device());
    EXPECT_EQ(sender_->GetPagerReceipt(), receipt);
    EXPECT_TRUE(Logged(receipt));
    EXPECT_FALSE(link_->IsOpen());
    ASSERT_FALSE(phone_->Commands().empty());
    EXPECT_EQ(phone_->Commands().back(), row.lastCommand);
    EXPECT_TRUE(phone_->Pdus().empty());
    EXPECT_FALSE(sender_->HandedOver());
  }
}

// After the PDU only the phone's own acceptance, a "+CMGS: <n>" line and
// then "OK", sends the message; unsolicited lines in between are passed
// over. A refusal names its code and meaning; silence, junk or an "OK"
// without the reference leave the message handed over, may have been sent.
TEST_F(GsmFailureTest, AfterTheHandOverOnlyThePhonesOwnAcceptanceSends) {
  appDir_->Write("velmira.ini", "[Settings]\r\nPhoneSubmitTimeoutMs=1500\r\n");
  enum Outcome { kSent, kRefused, kMayHaveBeenSent };
  struct Row {
    const char* name;
    peers::PhoneScript script;
    Outcome outcome;
    std::string receipt;  // the start of the result text; DEVICE for the device path
  };
  const std::vector<Row> rows = {
      {"acceptance after unsolicited lines",
       {.submitReply = "+CMGS: 5\r\n\r\nOK", .unsolicitedBeforeSubmitReply = {"+CMTI: \"SM\",3", "RING"}},
       kSent,
       GetMsgText("msgMsgSent") + " => DEVICE @ "},
      {"an unsolicited line with OK in it, then nothing",
       {.submitReply = "+CUSD: 0,\"Your BOOKING is confirmed\",15"},
       kMayHaveBeenSent,
       "The phone's answer to the handed-over message was no acceptance: \"+CUSD: 0,\"Your BOOKING is "
       "confirmed\",15\" => DEVICE"},
      {"junk", {.submitReply = "BOOKOK\x01zz"}, kMayHaveBeenSent,
       "The phone's answer to the handed-over message was no acceptance: \"BOOKOK zz\" => DEVICE"},
      {"OK without the reference", {.submitReply = "OK"}, kMayHaveBeenSent,
       "The phone's answer to the handed-over message was no acceptance: \"OK\" => DEVICE"},
      {"nothing", {.submitReply = ""}, kMayHaveBeenSent,
       "No answer from the phone after the message was handed over => DEVICE"},
      {"message-service error", {.submitReply = "+CMS ERROR: 38"}, kRefused,
       "The phone did not take the message: +CMS ERROR: 38 (Network out of order) => DEVICE"},
      {"message-service error of no listed meaning", {.submitReply = "+CMS ERROR: 999"}, kRefused,
       "The phone did not take the message: +CMS ERROR: 999 => DEVICE"},
      {"plain error", {.submitReply = "ERROR"}, kRefused, "The phone did not take the message: ERROR => DEVICE"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    StartPhone(row.script);
    sender_->BeginSend();
    EXPECT_EQ(Send("+491711234567", "Hello", mtText), row.outcome == kSent) << sender_->GetPagerReceipt();
    std::string receipt = row.receipt;
    receipt.replace(receipt.find("DEVICE"), 6, Device());
    EXPECT_EQ(sender_->GetPagerReceipt().substr(0, receipt.size()), receipt);
    EXPECT_EQ(phone_->Pdus().size(), 1u);
    EXPECT_TRUE(sender_->HandedOver());
    EXPECT_EQ(sender_->PeerRefused(), row.outcome == kRefused);
    EXPECT_FALSE(link_->IsOpen());
  }
}

// A quit while the phone has not yet prompted for the PDU sends nothing
// (the command is taken back with ESC); a quit once the PDU has left waits
// for the phone's late answer and reports what it said.
TEST_F(GsmFailureTest, AQuitSendsNothingBeforeTheHandOverAndWaitsForTheAnswerAfterIt) {
  struct Row {
    const char* name;
    bool afterPdu;  // quit once the PDU reached the phone, else once AT+CMGS= did
    bool sent;
  } rows[] = {{"before the prompt", false, false}, {"after the PDU", true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AppTerminating = false;
    StartPhone({.answerDelayMs = 700});
    QTimer quit;
    QObject::connect(&quit, &QTimer::timeout, [&] {
      const auto commands = phone_->Commands();
      const bool reached = row.afterPdu ? !phone_->Pdus().empty()
                                        : !commands.empty() && commands.back().rfind("AT+CMGS=", 0) == 0;
      if (reached) AppTerminating = true;
    });
    quit.start(20);
    sender_->BeginSend();
    EXPECT_EQ(Send("+491711234567", "Hello", mtText), row.sent) << sender_->GetPagerReceipt();
    EXPECT_TRUE(AppTerminating);
    EXPECT_EQ(sender_->HandedOver(), row.afterPdu);
    EXPECT_FALSE(sender_->PeerRefused());
    if (row.sent) {
      EXPECT_EQ(sender_->GetPagerReceipt().rfind(GetMsgText("msgMsgSent") + " => " + Device(), 0), 0u)
          << sender_->GetPagerReceipt();
      EXPECT_EQ(phone_->Pdus().size(), 1u);
    } else {
      EXPECT_EQ(sender_->GetPagerReceipt(), GetMsgText("m070") + " => " + Device());
      EXPECT_TRUE(device_->WaitForReceived("\x1B", 3000));
      EXPECT_TRUE(phone_->Pdus().empty());
    }
    EXPECT_FALSE(link_->IsOpen());
  }
  AppTerminating = false;
}

TEST_F(GsmFailureTest, ServiceCentreLinkRefusalDoesNotStopTheSend) {
  StartPhone({.cmmsReply = "ERROR"});
  EXPECT_TRUE(Send("+491711234567", "Hello", mtText)) << sender_->GetPagerReceipt();
  EXPECT_EQ(phone_->Pdus().size(), 1u);
}

TEST_F(GsmFailureTest, DevicesThatCannotBeOpened) {
  DebugMode = true;
  EXPECT_FALSE(sender_->SendAlphaNumPagerMsgPDU("(None)", "+491711234567", "Hello",
                                                "9600,N,8,1", "", "", mtText));
  EXPECT_EQ(sender_->GetPagerReceipt(), GetMsgText("msgDeviceDoesNotExist") + " => (None)");
  EXPECT_TRUE(Logged("bool TSMSSender::SendAlphaNumPagerMsgPDU(String sDevice, String sSMSNumber, "
                     "String sMessage, String sNewComSettings, String sLineInitString, String "
                     "sPictureMessage, int mType) (None)"));
  DebugMode = false;

  EXPECT_FALSE(sender_->SendAlphaNumPagerMsgPDU("/dev/velmira-no-such-phone", "+491711234567",
                                                "Hello", "9600,N,8,1", "", "", mtText));
  EXPECT_EQ(sender_->GetPagerReceipt(), GetMsgText("msgCanNotInitialiseCommPort"));

  StartPhone();
  EXPECT_FALSE(sender_->SendAlphaNumPagerMsgPDU(Device(), "+491711234567", "Hello",
                                                "fast,N,8,1", "", "", mtText));
  EXPECT_EQ(sender_->GetPagerReceipt(),
            GetMsgText("msgCanNotInitialiseCommPort") + " => fast,N,8,1");
  EXPECT_TRUE(phone_->Commands().empty());
}

TEST_F(GsmFailureTest, BadNumbersNeverReachThePhone) {
  for (const std::string number : {"", "+", "0171 12A4", "0171\x1A", "0171\r\nAT+CMGD=1", "++49"}) {
    SCOPED_TRACE(number);
    StartPhone();
    EXPECT_FALSE(Send(number, "Hello", mtText));
    EXPECT_EQ(sender_->GetPagerReceipt().rfind(GetMsgText("msgBadRecipientNumber") + " => ", 0),
              0u);
    EXPECT_EQ(sender_->GetPagerReceipt().find_first_of("\r\n\x1A"), std::string::npos);
    EXPECT_TRUE(device_->Received().empty());
  }
}

TEST_F(GsmFailureTest, OversizedMessagesFailBeforeTheSubmitCommand) {
  struct Row {
    int characterSet;
    int32_t type;
    std::string message;
    bool fits;
  };
  const std::vector<Row> rows = {
      {csGSM, mtText, std::string(160, 'a'), true},
      {csGSM, mtText, std::string(161, 'a'), false},
      {csCyrillic, mtFlash, std::string(70, '\xE0'), true},
      {csCyrillic, mtFlash, std::string(71, '\xE0'), false},
      {csGSM, mtGroupLogo, "00480E01" + std::string(258, 'F'), true},  // 140 octets
      {csGSM, mtGroupLogo, "00480E01" + std::string(260, 'F'), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message.size());
    SystemConfig.CharacterSet = row.characterSet;
    StartPhone();
    EXPECT_EQ(Send("+491711234567", row.message, row.type), row.fits)
        << sender_->GetPagerReceipt();
    if (row.fits) continue;
    EXPECT_EQ(sender_->GetPagerReceipt(), GetMsgText("msgMessageTooLong") + " => " + Device());
    EXPECT_TRUE(phone_->AnnouncedOctets().empty());
    EXPECT_FALSE(link_->IsOpen());
  }
}
