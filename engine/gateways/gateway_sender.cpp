// The internet gateway sender: one HTTP GET per message, built from the
// service's template; the first line of the reply decides.
#include <exception>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "engine/gateways/gateway_account.h"
#include "engine/gateways/gateway_reply.h"
#include "engine/gateways/gateway_template.h"
#include "engine/internet/inet_com.h"
#include "engine/link_spacing.h"
#include "engine/sms_sender.h"
#include "engine/gateways/wap_upload.h"
#include "platform/core/ansi_codec.h"
#include "storage/records.h"
#include "storage/service_queries.h"

namespace {

// A result text taken from outside stays one line and shows no secret.
std::string CleanResult(const std::string& text) { return MaskSecrets(BlankControlChars(text)); }

// The most of a reply that a result text quotes (the log keeps all of it).
constexpr size_t kMostQuotedReplyChars = 120;

std::string WithoutLineEnds(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

bool TSMSSender::SendAlphaNumPagerMsgINET(
    const std::string& sServiceName, const std::string& sSMSNumber, const std::string& sMessage,
    const std::string& sUserID, const std::string& sAPI_ID, const std::string& sPassword,
    const std::string& sHost1, const std::string& Param2, const std::string& Param3,
    const std::string& sSenderID, const std::string& sPictureMessage, int32_t mType,
    bool bSendSenderID) {
  DebugTrace(logChannel_,
             "bool TSMSSender::SendAlphaNumPagerMsgINET(String sServiceName, String "
             "sSMSNumber, String sMessage, String sUserID, String sAPI_ID, String "
             "sPassword, String sHost1, String Param2, String Param3, String sSenderID, "
             "String sPictureMessage, int mType, bool bSendSenderID) " +
                 sServiceName);
  // The password travels encoded; both forms are masked wherever they appear.
  const std::string encodedPassword = EncodeQueryValue(sPassword);
  RegisterSecret(sPassword);
  RegisterSecret(encodedPassword);

  TINETCom& link = RequiredInternetLink();
  const bool kzqnet = IsKzqnetHost(sHost1);
  auto has = [&](const char* keyword) { return ServiceParamHas(sServiceName, keyword); };

  GatewayMessage msg;
  msg.userId = sUserID;
  msg.apiId = sAPI_ID;
  msg.password = sPassword;
  msg.number = PrepareGatewayNumber(sSMSNumber, has("DELPLUS"));
  msg.message = sMessage;
  msg.senderId = sSenderID;
  msg.pictureText = sPictureMessage;
  msg.type = mType;
  msg.sendSenderId = bSendSenderID;
  msg.noPicMsg = has("NOPICMSG");
  msg.clearLogo = has("CLEARLOGO");
  msg.noOperator = has("NOOPERATOR");
  msg.reqFeat32 = has("REQ_FEAT32");
  const GatewayTemplate tpl = ParseGatewayTemplate(Param2, Param3);

  auto fail = [&](const std::string& text) {
    pagerReceipt_ = CleanResult(text);
    SessionLogEx(logChannel_, pagerReceipt_, 2);
    return false;
  };

  if (mType == mtWAPDownload) {
    const std::string noCredit = GetMsgText("msgWAPDownloadFailed") + " => " + sServiceName;
    if (UpperText(sServiceName).find("CLICKATELL") != std::string::npos) {
      const std::string url = gateway_settings::ClickatellHost() + "/http/getbalance?" +
                              tpl.keys[0] + EncodeQueryValue(sUserID) + tpl.keys[1] +
                              EncodeQueryValue(sAPI_ID) + tpl.keys[2] + encodedPassword;
      DebugTrace(logChannel_, "URL: " + MaskSecrets(url));
      if (link.GetURL(url, encodedPassword).find("ERR") != std::string::npos)
        return fail(noCredit);
    }
    if (kzqnet) {
      const std::string url = "http://" + gateway_settings::WebHost() +
                              "/cgi-bin/sendsms.pl?action=GetCredits&password=" + encodedPassword;
      DebugTrace(logChannel_, "URL: " + MaskSecrets(url));
      if (TextToInt(WithoutLineEnds(link.GetURL(url, encodedPassword))) == 0) return fail(noCredit);
    }
    std::string linkText = sMessage;
    if (!WAPFileUploadHelper(*this, linkText, sSMSNumber, sServiceName, pagerReceipt_, false))
      return false;
    msg.message = linkText;
  }

  const std::string url = BuildGatewayURL(sHost1, tpl, msg, platform::AnsiCodePage());
  SessionLog(logChannel_, GetMsgText("msgTryingHost") + sHost1);
  DebugTrace(logChannel_, "URL: " + MaskSecrets(url));

  // The host's spacing is waited out before the hand-over: a run stopped
  // inside that wait has handed nothing over.
  link_spacing::WaitForTurn(link_spacing::HostKey(url));
  if (AppTerminating) return fail(GetMsgText("m070"));
  // The hand-over is marked once the gateway's connection stands, just
  // before the request leaves: a refused connection hands nothing over.
  const std::string reply = link.GetURL(url, encodedPassword, [this] { HandingOver(); });
  const long status = link.LastHttpStatus();
  const std::string toService = " =>" + sServiceName;
  if (status >= 300 || (status > 0 && status < 200)) {
    // An error answer keeps the gateway's own reason and is its refusal; a
    // redirect or an interim answer accepts nothing, whatever its body says,
    // and refuses nothing either (the gateway may have acted first).
    const std::string reason = status >= 400 ? link.LastErrorReply() : std::string();
    if (status >= 400) SetPeerRefused();
    return fail(GetMsgText("msgGatewayStatus", "The gateway did not take the message: HTTP status") + " " +
                std::to_string(status) + (reason.empty() ? std::string() : ": " + reason) + toService);
  }
  if (!link.LastError().empty()) {
    if (!link.LastRequestSent()) {
      // The request never reached the gateway: the link's reason, and what
      // the user can do about it.
      NothingHandedOver();
      return fail(GetMsgText("msgSMSCenterNotRespond") + ": " + link.LastError() + ". " +
                  GetMsgText("msgCheckGateway",
                             "Check the gateway's address in its service and the internet connection") +
                  toService);
    }
    // The request went out and its answer is missing or broken: the gateway
    // may deliver it all the same.
    if (link.LastEndedByQuit())
      return fail(GetMsgText("msgGatewayNoAnswerBeforeQuit",
                             "The program was shut down before the gateway answered the request") +
                  toService);
    if (link.LastTimedOutAfterRequest())
      return fail(GetMsgText("msgGatewayNoAnswerInTime", "No answer from the gateway in time after the request") +
                  " (" + link.LastError() + ")" + toService);
    return fail(GetMsgText("msgGatewayReplyBroken", "The gateway's reply broke off or could not be read whole") +
                " (" + link.LastError() + ")" + toService);
  }
  const GatewayVerdict verdict =
      JudgeGatewayReply(reply, GatewayRepliesOf(sHost1), ServiceAcceptedReplies(sServiceName));
  // An echo of the request holds the password and the message: it is judged,
  // but neither stored nor logged.
  const bool echo = ReplyRepeatsRequest(reply, url);
  const std::string shown = echo ? GetMsgText("msgReplyRepeatsRequest") : TextBefore(reply, "\n");
  DebugTrace(logChannel_, "Result: " + CleanResult(shown));

  if (verdict.accepted) {
    SessionLog(logChannel_, CleanResult(GetMsgText("msgServerResult") + "[" + shown + "] " +
                                       GetMsgText("msgMessageHasBeenAcceptedByTheServer")));
    std::string text = GetMsgText("msgMsgSent") + " => " + sServiceName + " @ " + NowStamp();
    if (verdict.withMessageId && !echo) text += " MsgID=" + verdict.messageId;
    pagerReceipt_ = CleanResult(text);
    if (verdict.withMessageId) GetGatewayCredits(link);
    return true;
  }
  std::string quoted =
      echo ? shown : verdict.shownLine + (verdict.shownRest.empty() ? std::string() : ", " + verdict.shownRest);
  if (verdict.unrecognised) {
    if (quoted.size() > kMostQuotedReplyChars) quoted = quoted.substr(0, kMostQuotedReplyChars) + "...";
    return fail(GetMsgText("msgGatewayAnswered", "The gateway answered:") + " \"" + quoted + "\". " +
                GetMsgText("msgMayHaveBeenAccepted",
                           "The message may have been accepted: if this reply means so, put its "
                           "beginning into the service's field Accepted Reply") +
                toService);
  }
  if (verdict.refused) SetPeerRefused();
  return fail(GetMsgText("msgSMSCenterNotRespond") + ". " + GetMsgText("msgServerResult") + quoted + toService);
}
