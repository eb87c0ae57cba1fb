// Every way a send to a GSM phone can fail, with its exact result text; the
// port is closed afterwards and nothing half-built reaches the phone.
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
      {"message-service error after the PDU",
       {.submitReply = "+CMS ERROR: 500"},
       noPhone + " => DEVICE",
       "AT+CMGS=19"},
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
  }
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
