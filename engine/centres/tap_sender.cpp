// Sends one page to a TAP (IXO) paging centre over a dial-up modem: wake-up
// carriage returns until "ID=", the login, one block, the centre's ACK.
#include <functional>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "engine/serial/serial_com.h"
#include "engine/sms_sender.h"
#include "engine/centres/tap_block.h"
#include "engine/centres/dialup_connection.h"
#include "platform/wait.h"

namespace {

constexpr int kWakeUpTries = 6;
constexpr int kPromptTimeoutMs = 2000;
constexpr int kLoginTimeoutMs = 5000;
constexpr int kBlockTimeoutMs = 30000;

// Sends the text and waits for the centre's line that accepts or refuses
// it; kNone when none came. quitWaitMs and beforeSend as ExchangeAnswer takes them.
TapAnswer CentreAnswer(TSerialCom& link, const std::string& text, int timeoutMs, int quitWaitMs = 0,
                       const std::function<bool()>& beforeSend = {}) {
  TapAnswer answer = TapAnswer::kNone;
  link.ExchangeAnswer(
      text,
      [&](const std::string& received) {
        answer = FindTapAnswer(received);
        return answer != TapAnswer::kNone;
      },
      timeoutMs, quitWaitMs, beforeSend);
  return answer;
}

bool CentreAccepts(TSerialCom& link, const std::string& text, int timeoutMs) {
  return CentreAnswer(link, text, CentreReplyTimeout(timeoutMs)) == TapAnswer::kAccepted;
}

}  // namespace

bool TSMSSender::SendAlphaNumPagerMsgXIO(const std::string& sDevice, int32_t UseModem,
                                         const std::string& sServiceName,
                                         const std::string& sServiceNumber,
                                         const std::string& sPassword,
                                         const std::string& sSMSNumber,
                                         const std::string& sMessage,
                                         const std::string& sNewComSettings,
                                         const std::string& sLineInitString) {
  // The password never reaches a log line from here on.
  RegisterSecret(sPassword);
  DebugTrace(logChannel_,
             "bool TSMSSender::SendAlphaNumPagerMsgXIO(String sDevice, int UseModem, "
             "String sServiceName, String sServiceNumber, String sPassword, String "
             "sSMSNumber, String sMessage, String sNewComSettings,String "
             "sLineInitString) " +
                 sServiceName);
  DebugTrace(logChannel_, "xSendAlphaNumPagerMsg()");
  const std::string pager = TapPagerNumber(sSMSNumber);

  const auto failConnected = [&](const std::string& key) {
    pagerReceipt_ = CentreResult(key, sServiceName);
    SessionLogEx(logChannel_, pagerReceipt_, 3);
    TerminatePagerService();
    return false;
  };

  // The centre's line carries seven data bits: a letter beyond ASCII would
  // arrive as another one, so such a page is not sent at all.
  if (!TapCarries(sMessage)) {
    pagerReceipt_ = CentreResult("msgTextNotInCharacterSet", sServiceName);
    SessionLogEx(logChannel_, pagerReceipt_, 3);
    return false;
  }

  if (!pagerServiceOpen_) {
    if (!OpenCentreConnection(*this, "xSendAlphaNumPagerMsg() -> !bPagerServiceOpen", sDevice,
                              UseModem, sServiceName, sServiceNumber, sNewComSettings,
                              sLineInitString, sPassword))
      return false;
    WaitMs(100);
    bool prompted = false;
    for (int i = 0; i < kWakeUpTries && !prompted; ++i) {
      // A quit asked for meanwhile (also by a call still queued) sends no
      // further wake-up.
      platform::ProcessPendingEvents();
      if (AppTerminating) break;
      prompted = serialCom_->ExchangeString("", "ID=", "", "",
                                            CentreReplyTimeout(kPromptTimeoutMs), "");
    }
    // Quitting stops the wake-ups early; the login below then fails at once.
    if (!prompted && !AppTerminating) return failConnected("msgSMSCenterNotRespond");

    WaitMs(500);
    serialCom_->FlushBuffers();
    if (!CentreAccepts(*serialCom_, TapLogin(sPassword), kLoginTimeoutMs))
      return failConnected("msgSMSCenterWrongResponse");
    pagerServiceOpen_ = true;
  }
  WaitMs(1000);

  // The page is the centre's once it leaves: a quit still waits for the
  // centre's answer; a quit before it sends nothing.
  bool left = false;
  const int blockTimeoutMs = CentreReplyTimeout(kBlockTimeoutMs);
  const TapAnswer answer =
      CentreAnswer(*serialCom_, TapBlock(pager, sMessage), blockTimeoutMs, blockTimeoutMs, [&] {
        if (AppTerminating) return false;
        HandingOver();
        left = true;
        return true;
      });
  if (answer == TapAnswer::kAccepted) return CentreAccepted(*this, sServiceName);
  if (!left) {
    pagerReceipt_ = GetMsgText("m070") + " => " + sServiceName;
    SessionLogEx(logChannel_, pagerReceipt_, 3);
    TerminatePagerService();
    return false;
  }
  if (answer == TapAnswer::kRefused) {
    SetPeerRefused();
    return failConnected("msgSMSCenterMsgNotACK");
  }
  // No answer to a page handed over: it may have been sent.
  return failConnected(AppTerminating ? "msgCentreNoAnswerBeforeQuit" : "msgCentreNoAnswerAfterHandOver");
}
