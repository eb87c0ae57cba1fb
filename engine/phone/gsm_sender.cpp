// The GSM phone sender: one message through a phone or GSM modem on the
// direct link, as an SMS-SUBMIT PDU handed over with the AT commands of
// GSM 07.05 in PDU mode.
#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "encoding/pdu_submit.h"
#include "engine/phone/character_set_refusal.h"
#include "engine/serial/port_settings.h"
#include "engine/serial/serial_com.h"
#include "engine/link_spacing.h"
#include "engine/sms_sender.h"
#include "engine/gateways/wap_upload.h"
#include "storage/records.h"

namespace {

constexpr int kCommandTimeOutMs = 4000;
constexpr int kSubmitTimeOutMs = 30000;
}  // namespace

bool TSMSSender::SendAlphaNumPagerMsgPDU(const std::string& sDevice,
                                         const std::string& sSMSNumber,
                                         const std::string& sMessage,
                                         const std::string& sNewComSettings,
                                         const std::string& /*sLineInitString*/,
                                         const std::string& sPictureMessage, int32_t mType) {
  DebugTrace(logChannel_,
             "bool TSMSSender::SendAlphaNumPagerMsgPDU(String sDevice, String "
             "sSMSNumber, String sMessage, String sNewComSettings, String "
             "sLineInitString, String sPictureMessage, int mType) " + sDevice);
  TSerialCom& link = *serialCom_;
  bool portOpen = false;
  auto fail = [&](const std::string& text) {
    pagerReceipt_ = text;
    SessionLogEx(logChannel_, text, 3);
    // Close only a port this call opened: a refused open leaves the port of
    // the operation that holds it alone.
    if (portOpen) link.CloseSerialPort();
    return false;
  };
  auto failKey = [&](const std::string& key) { return fail(GetMsgText(key) + " => " + sDevice); };

  // The number goes into the PDU: check it before anything reaches the phone.
  SubmitRequest request;
  if (!ParseRecipientNumber(sSMSNumber, &request.number))
    return fail(GetMsgText("msgBadRecipientNumber") + " => " + BlankControlChars(sSMSNumber));

  // A speed or bit count that is no number fails before the port opens.
  const std::optional<PortSettings> settings =
      ParsePortSettings(sNewComSettings, PortSettingsReading::kLenientNumbers);
  if (!settings)
    return fail(GetMsgText("msgCanNotInitialiseCommPort") + " => " +
                BlankControlChars(sNewComSettings));
  const std::string port = link_spacing::PortKey(sDevice);
  link_spacing::WaitForTurn(port);
  if (!link.OpenSerialPort(sDevice, *settings)) {
    if (sDevice == "(None)") return failKey("msgDeviceDoesNotExist");
    return fail(GetMsgText("msgCanNotInitialiseCommPort"));
  }
  portOpen = true;

  request.type = mType;
  request.payload = sMessage;
  request.pictureText = sPictureMessage;
  request.partIndex = partIndex_;
  request.concatRef = concatRef_ & 0xFF;
  request.characterSet = SystemConfig.CharacterSet;
  if (mType == mtWAPDownload) {
    // The upload replaces the file's path by the text to send.
    if (!WAPFileUploadHelper(*this, request.payload, sSMSNumber, sDevice, pagerReceipt_, true)) {
      link.CloseSerialPort();
      return false;
    }
  }
  const SubmitPdu pdu = BuildSubmitPdu(request);
  if (pdu.hex.empty()) return failKey(pdu.errorKey);

  if (!link.ExchangeString("AT", "OK", "", "", kCommandTimeOutMs, ""))
    return failKey("msgNoCompatibleMobilePhone");

  const std::string setName = CharacterSetPhoneName(request.characterSet);
  if (!link.ExchangeString("AT+CSCS=\"" + setName + "\"", "OK", "", "", kCommandTimeOutMs, "")) {
    std::string offered;
    if (!AskOfferedCharacterSets(link, &offered)) return failKey("msgNoCompatibleMobilePhone");
    return fail(CharacterSetRefusal(offered, "") + " =>" + sDevice);
  }
  if (!link.ExchangeString("AT+CMGF=0", "OK", "", "", kCommandTimeOutMs, ""))
    return failKey("msgNoCompatibleMobilePhone");
  // Keeps the link to the service centre open between messages; optional.
  link.ExchangeString("AT+CMMS=1", "OK", "", "", kCommandTimeOutMs, "");
  if (!link.ExchangeString("AT+CMGS=" + std::to_string(pdu.TpduOctets()), ">", "", "",
                           kCommandTimeOutMs, ""))
    return failKey("msgNoCompatibleMobilePhone");
  HandingOver();
  if (!link.ExchangeString(pdu.hex + "\x1A", "+CMGS:", "OK", "", kSubmitTimeOutMs, ""))
    return failKey("msgNoCompatibleMobilePhone");

  pagerReceipt_ = GetMsgText("msgMsgSent") + " => " + sDevice + " @ " + NowStamp();
  SessionLog(logChannel_, GetMsgText("msgMsgSent") + " =>" + sDevice);
  link.CloseSerialPort();
  // Spaces consecutive messages to the phone: owed to the port's next use,
  // so the last message of a run is not followed by a wait.
  link_spacing::Owe(port, link_spacing::kPauseAfterPhoneMessageMs);
  return true;
}
