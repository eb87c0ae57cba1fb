// The GSM phone sender: one message through a phone or GSM modem on the
// direct link, as an SMS-SUBMIT PDU handed over with the AT commands of
// GSM 07.05 in PDU mode.
#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/settings.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "encoding/pdu_submit.h"
#include "engine/phone/character_set_refusal.h"
#include "engine/phone/cms_error.h"
#include "engine/serial/at_reply.h"
#include "engine/serial/port_settings.h"
#include "engine/serial/serial_com.h"
#include "engine/link_spacing.h"
#include "engine/sms_sender.h"
#include "engine/gateways/wap_upload.h"
#include "storage/records.h"

namespace {

constexpr int kCommandTimeOutMs = 4000;
// How long the phone has to answer the PDU, also after a quit (velmira.ini).
const char* const kSubmitTimeOutSetting = "PhoneSubmitTimeoutMs";
constexpr int kSubmitTimeOutMs = 30000;
// The most of a phone's unexpected answer that a result text quotes.
constexpr int kMostQuotedAnswerChars = 120;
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

  // Each command needs its own final result line: an "OK" inside other
  // text (an unsolicited +CUSD, noise) answers nothing.
  const auto command = [&](const std::string& text, bool prompt) {
    PhoneAnswer answer;
    const TSerialCom::AnswerWait wait = link.ExchangeAnswer(
        text,
        [&](const std::string& received) {
          answer = ReadPhoneAnswer(received, prompt);
          return answer.kind != PhoneAnswer::Kind::kNone;
        },
        kCommandTimeOutMs);
    if (wait == TSerialCom::AnswerWait::kTerminated) answer.kind = PhoneAnswer::Kind::kNone;
    return answer;
  };
  const auto ok = [&](const std::string& text) { return command(text, false).kind == PhoneAnswer::Kind::kOk; };
  // A quit before the PDU leaves sends nothing: the message stays for the next start.
  const auto notSent = [&]() { return fail(GetMsgText("m070") + " => " + sDevice); };

  if (!ok("AT")) return AppTerminating ? notSent() : failKey("msgNoCompatibleMobilePhone");

  const std::string setName = CharacterSetPhoneName(request.characterSet);
  if (!ok("AT+CSCS=\"" + setName + "\"")) {
    if (AppTerminating) return notSent();
    std::string offered;
    if (!AskOfferedCharacterSets(link, &offered)) return failKey("msgNoCompatibleMobilePhone");
    return fail(CharacterSetRefusal(offered, "") + " =>" + sDevice);
  }
  if (!ok("AT+CMGF=0")) return AppTerminating ? notSent() : failKey("msgNoCompatibleMobilePhone");
  // Keeps the link to the service centre open between messages; optional.
  ok("AT+CMMS=1");
  if (AppTerminating) return notSent();
  const PhoneAnswer prompt = command("AT+CMGS=" + std::to_string(pdu.TpduOctets()), true);
  if (prompt.kind != PhoneAnswer::Kind::kPrompt || AppTerminating) {
    // A phone that prompted (or may yet) waits for the PDU: ESC takes the command back.
    link.SerialSendString("\x1B");
    return AppTerminating ? notSent() : failKey("msgNoCompatibleMobilePhone");
  }
  // Once the PDU leaves, the message is the phone's: a quit still waits for
  // its answer, and only the phone's own acceptance (+CMGS and OK) sends it.
  const int setting = SettingInt(kSubmitTimeOutSetting, kSubmitTimeOutMs);
  const int submitTimeOutMs = setting > 0 ? setting : kSubmitTimeOutMs;
  PhoneAnswer submitted;
  bool left = false;
  const TSerialCom::AnswerWait wait = link.ExchangeAnswer(
      pdu.hex + "\x1A",
      [&](const std::string& received) {
        submitted = ReadPhoneAnswer(received);
        return submitted.kind != PhoneAnswer::Kind::kNone;
      },
      submitTimeOutMs, submitTimeOutMs, [&] {
        if (AppTerminating) return false;
        HandingOver();
        left = true;
        return true;
      });
  if (!left) {
    link.SerialSendString("\x1B");
    return notSent();
  }
  std::string reference;
  for (const std::string& line : submitted.lines)
    if (reference.empty()) reference = SubmitReference(line);
  if (submitted.Refused()) {
    SetPeerRefused();
    const std::string code = submitted.kind == PhoneAnswer::Kind::kCmsError ? CmsErrorText(submitted.code)
                             : submitted.kind == PhoneAnswer::Kind::kCmeError
                                 ? "+CME ERROR: " + BlankControlChars(submitted.code)
                                 : std::string("ERROR");
    return fail(GetMsgText("msgPhoneRefusedMessage", "The phone did not take the message:") + " " + code +
                " => " + sDevice);
  }
  if (submitted.kind != PhoneAnswer::Kind::kOk || reference.empty()) {
    // Handed over without the phone's acceptance: it may have gone out.
    std::string reason;
    if (submitted.kind == PhoneAnswer::Kind::kOk || !submitted.lines.empty()) {
      std::string said;
      for (const std::string& line : submitted.lines) said += (said.empty() ? "" : " | ") + line;
      if (submitted.kind == PhoneAnswer::Kind::kOk) said += (said.empty() ? "" : " | ") + std::string("OK");
      reason = GetMsgText("msgPhoneAnswerNotAcceptance",
                          "The phone's answer to the handed-over message was no acceptance:") +
               " \"" + LeftText(BlankControlChars(said), kMostQuotedAnswerChars) + "\"";
    } else if (wait == TSerialCom::AnswerWait::kTerminated) {
      reason = GetMsgText("msgPhoneNoAnswerBeforeQuit",
                          "The program was shut down before the phone answered the handed-over message");
    } else if (wait == TSerialCom::AnswerWait::kPortClosed) {
      reason = GetMsgText("msgPhoneGoneAfterHandOver",
                          "The phone's port closed before the phone answered the handed-over message");
    } else {
      reason = GetMsgText("msgPhoneNoAnswerAfterHandOver",
                          "No answer from the phone after the message was handed over");
    }
    return fail(reason + " => " + sDevice);
  }

  pagerReceipt_ = GetMsgText("msgMsgSent") + " => " + sDevice + " @ " + NowStamp();
  SessionLog(logChannel_, GetMsgText("msgMsgSent") + " =>" + sDevice);
  link.CloseSerialPort();
  // Spaces consecutive messages to the phone: owed to the port's next use,
  // so the last message of a run is not followed by a wait.
  link_spacing::Owe(port, link_spacing::kPauseAfterPhoneMessageMs);
  return true;
}
