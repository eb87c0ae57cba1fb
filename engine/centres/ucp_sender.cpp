// Sends one message to a UCP (EMI) SMS centre over a dial-up modem: one
// frame of operation 01 or 51, then the centre's acknowledgement.
#include <cstdio>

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
#include "engine/centres/ucp_reply.h"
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

// The centre takes the GSM alphabet whatever the character set setting
// says: the refusal names the characters it lacks, and the one thing that
// helps.
std::string NotInGsmAlphabet(const std::string& text, const std::string& serviceName) {
  std::string listed;
  for (char c : CharactersOutsideGsmAlphabet(text)) {
    if (!listed.empty()) listed += ", ";
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    listed += static_cast<unsigned char>(c) < 0x20 ? std::string(code) : std::string(1, c);
  }
  return GetMsgText("msgNotInGsmAlphabet",
                    "Nothing was sent. The GSM alphabet, which this SMS centre takes, lacks these "
                    "characters (remove or replace them):") +
         " " + listed + " => " + serviceName;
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
  std::string senderLeftOut;  // said in the result: the recipient sees the centre's own sender
  if (!IsUcpDigits(submit.adc))
    return failBeforeDial(CentreResult("msgBadRecipientNumber", BlankControlChars(sSMSNumber)));
  if (ServiceSupports(sServiceName, scSenderID)) {
    const std::string oadc = UcpAddress(sSenderID);
    if (IsUcpDigits(oadc))
      submit.oadc = oadc;
    else if (!oadc.empty())
      senderLeftOut = GetMsgText("msgSenderIdLeftOut",
                                 "Sent without the sender ID, which this centre takes only as a number:") +
                      " " + BlankControlChars(sSenderID);
  }
  if (!senderLeftOut.empty()) SessionLog(logChannel_, senderLeftOut);
  if (!IsUcpFieldSafe(sPassword))
    return failBeforeDial(CentreResult("msgBadAccessPassword", sServiceName));
  if (mType < 1 || mType > 7)
    return failBeforeDial(CentreResult("msgBadMessageData", sServiceName));
  if (mType != 7) {
    if (!MessageHexFor(mType, sMessage, submit.messageHex))
      return failBeforeDial(NotInGsmAlphabet(sMessage, sServiceName));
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

  // Only the centre's result for this very frame decides; noise, broken
  // frames and results of other frames are passed over while it waits.
  const std::string trn = UcpTransactionNumber(submit);
  const std::string operation = UcpOperationType(submit);
  UcpResult result;
  // The frame is the centre's once it leaves: a quit still waits for the
  // centre's result; a quit before it sends nothing.
  bool left = false;
  const int ackTimeoutMs = CentreReplyTimeout(kAckTimeoutMs);
  serialCom_->ExchangeAnswer(
      frame,
      [&](const std::string& received) {
        result = FindUcpResult(received, trn, operation);
        return result.kind != UcpResult::Kind::kNone;
      },
      ackTimeoutMs, ackTimeoutMs, [&] {
        if (AppTerminating) return false;
        HandingOver();
        left = true;
        return true;
      });
  if (result.kind == UcpResult::Kind::kAccepted) {
    CentreAccepted(*this, sServiceName);
    if (!senderLeftOut.empty()) pagerReceipt_ += ". " + senderLeftOut;
    return true;
  }
  if (!left) {
    pagerReceipt_ = GetMsgText("m070") + " => " + sServiceName;
  } else if (result.kind == UcpResult::Kind::kRefused) {
    SetPeerRefused();
    pagerReceipt_ = CentreResult("msgSMSCenterMsgNotACK", sServiceName) + ". " +
                    GetMsgText("msgCentreErrorCode", "The centre's error:") + " " +
                    MaskSecrets(UcpRefusalReason(result));
  } else {
    // No result for a frame handed over: it may have been sent.
    pagerReceipt_ = CentreResult(AppTerminating ? "msgCentreNoAnswerBeforeQuit" : "msgCentreNoAnswerAfterHandOver",
                                 sServiceName);
  }
  TerminatePagerService();
  SessionLogEx(logChannel_, pagerReceipt_, 3);
  return false;
}
