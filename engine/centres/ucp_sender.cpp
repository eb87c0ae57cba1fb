// Sends one message to a UCP (EMI) SMS centre over a dial-up modem: one
// frame of operation 01 or 51, then the centre's acknowledgement.
#include "common/globals.h"
#include "common/hex_digits.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "encoding/smart_messaging.h"
#include "engine/serial/serial_com.h"
#include "engine/sms_sender.h"
#include "engine/centres/ucp_frame.h"
#include "engine/centres/dialup_connection.h"
#include "engine/gateways/wap_upload.h"
#include "storage/service_queries.h"

namespace {

constexpr int kAckTimeoutMs = 30000;

// The message field's hex for the types whose text this sender encodes;
// pictures and logos arrive as hex already. False for a text with a
// character the default alphabet cannot carry: it is not sent cut.
bool MessageHexFor(int32_t mType, const std::string& sMessage, std::string& hex) {
  switch (mType) {
    case 1:
    case 2:
    case 7: {
      int converted = 0;
      hex = GSMAlphabetHex(sMessage, &converted);
      return static_cast<size_t>(converted) == sMessage.size();
    }
    case 3:
      hex = EncodeRingTone(sMessage);
      return true;
    default:
      hex = sMessage;
      return true;
  }
}

}  // namespace

bool TSMSSender::SendAlphaNumPagerMsgUCP(const std::string& sDevice, int32_t UseModem,
                                         const std::string& sServiceName,
                                         const std::string& sServiceNumber,
                                         const std::string& sPassword,
                                         const std::string& sSMSNumber,
                                         const std::string& sSenderID, const std::string& sMessage,
                                         const std::string& sNewComSettings,
                                         const std::string& sLineInitString, int32_t mType) {
  // The password never reaches a log line from here on.
  RegisterSecret(sPassword);
  DebugTrace(logChannel_,
             "bool TSMSSender::SendAlphaNumPagerMsgUCP(String sDevice, int UseModem, "
             "String sServiceName, String sServiceNumber, String sPassword, String "
             "sSMSNumber, String sSenderID, String sMessage, String sNewComSettings, "
             "String sLineInitString, int mType) " +
                 sServiceName);
  DebugTrace(logChannel_, "xSendSMSMsgUCP()");

  const auto failBeforeDial = [&](const std::string& text) {
    pagerReceipt_ = text;
    SessionLogEx(logChannel_, text, 3);
    return false;
  };

  // Everything that goes into the frame is checked before the modem dials:
  // a "/" or a control character would shift or cut the frame's fields.
  UcpSubmit submit;
  submit.msgType = mType;
  submit.partIndex = partIndex_;
  submit.concatRef = concatRef_;
  submit.adc = UcpAddress(sSMSNumber);
  if (!IsUcpDigits(submit.adc))
    return failBeforeDial(CentreResult("msgBadRecipientNumber", BlankControlChars(sSMSNumber)));
  if (ServiceSupports(sServiceName, scSenderID)) {
    const std::string oadc = UcpAddress(sSenderID);
    if (IsUcpDigits(oadc))
      submit.oadc = oadc;
    else if (!oadc.empty())
      SessionLog(logChannel_, "UCP: the sender ID \"" + BlankControlChars(sSenderID) +
                                 "\" is not a number; the message goes without it");
  }
  if (!IsUcpFieldSafe(sPassword))
    return failBeforeDial(CentreResult("msgBadAccessPassword", sServiceName));
  if (mType < 1 || mType > 7)
    return failBeforeDial(CentreResult("msgBadMessageData", sServiceName));
  if (mType != 7) {
    if (!MessageHexFor(mType, sMessage, submit.messageHex))
      return failBeforeDial(CentreResult("msgTextNotInCharacterSet", sServiceName));
    if (!IsHexOctets(submit.messageHex) || BuildUcpSubmitFrame(submit).empty())
      return failBeforeDial(CentreResult("msgBadMessageData", sServiceName));
  }
  submit.ac = sPassword;

  if (!pagerServiceOpen_) {
    if (!OpenCentreConnection(*this, "xSendSMSMsgUCP() -> !bPagerServiceOpen", sDevice, UseModem,
                              sServiceName, sServiceNumber, sNewComSettings, sLineInitString,
                              sPassword))
      return false;
    pagerServiceOpen_ = true;
  }
  WaitMs(500);

  if (mType == 7) {
    std::string linkText = sMessage;
    if (!WAPFileUploadHelper(*this, linkText, submit.adc, sServiceName, pagerReceipt_, false)) {
      TerminatePagerService();
      return false;
    }
    if (!MessageHexFor(mType, linkText, submit.messageHex)) submit.messageHex.clear();
  }
  const std::string frame = BuildUcpSubmitFrame(submit);
  if (frame.empty()) {
    pagerReceipt_ = CentreResult("msgBadMessageData", sServiceName);
    TerminatePagerService();
    SessionLogEx(logChannel_, pagerReceipt_, 3);
    return false;
  }

  if (serialCom_->ExchangeString(frame, "/A/", "", "", CentreReplyTimeout(kAckTimeoutMs), "/N/"))
    return CentreAccepted(*this, sServiceName);
  pagerReceipt_ = CentreResult("msgSMSCenterMsgNotACK", sServiceName);
  TerminatePagerService();
  SessionLogEx(logChannel_, pagerReceipt_, 3);
  return false;
}
