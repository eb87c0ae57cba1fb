/*
 * Opens a sender's serial link to a message centre and builds its result texts.
 * OpenCentreConnection opens the port with the parsed settings, masks the secret, and dials when a
 * modem is used. Every failure goes through one path that sets the sender's receipt, logs it and
 * closes the port, and CentreAccepted is the matching success path. One file-wide factor, set by
 * SetCentreReplyTimeoutScale, scales every reply timeout.
 */
#include "engine/centres/dialup_connection.h"

#include <algorithm>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "engine/serial/port_settings.h"
#include "engine/serial/serial_com.h"
#include "engine/sms_sender.h"

namespace {

// Read by each CentreReplyTimeout call; 1.0 leaves timeouts as given.
double g_replyTimeoutScale = 1.0;
constexpr int kDialTimeoutSeconds = 60;
const std::string kNoDevice = "(None)";

}  // namespace

std::string CentreResult(const std::string& key, const std::string& what) {
  return GetMsgText(key) + " => " + what;
}

std::string CentreSentResult(const std::string& serviceName) {
  return GetMsgText("msgMsgSent") + " => " + serviceName + " @ " + NowStamp();
}

bool OpenCentreConnection(TSMSSender& sender, const std::string& openTrace,
                          const std::string& sDevice, int32_t useModem,
                          const std::string& sServiceName, const std::string& sServiceNumber,
                          const std::string& sNewComSettings, const std::string& sLineInitString,
                          const std::string& secret) {
  const int channel = sender.Channel();
  TSerialCom& link = *sender.SerialLink();
  DebugTrace(channel, openTrace);
  // Returns false, so each failure is a single return of fail(...).
  const auto fail = [&](const std::string& result) {
    sender.SetPagerReceipt(result);
    SessionLogEx(channel, result, 3);
    link.CloseSerialPort();
    return false;
  };
  const PortSettings com = *ParsePortSettings(sNewComSettings, PortSettingsReading::kLenient);
  if (!link.OpenSerialPort(sDevice, com))
    return fail(sDevice == kNoDevice ? CentreResult("msgDeviceDoesNotExist", sDevice)
                                     : GetMsgText("msgCanNotInitialiseCommPort"));
  link.MaskWhileOpen(secret);
  if (useModem == 1) {
    if (sLineInitString.size() > 2) link.SendATCommand(sLineInitString, 1);
    // Only a SerialDial result of 1 counts as connected.
    if (link.SerialDial(sServiceNumber, kDialTimeoutSeconds) != 1)
      return fail(CentreResult("msgSMSCenterNotRespond", sServiceName));
  }
  return true;
}

bool CentreAccepted(TSMSSender& sender, const std::string& sServiceName) {
  sender.SetPagerReceipt(CentreSentResult(sServiceName));
  SessionLog(sender.Channel(), GetMsgText("msgMsgSent") + " =>" + sServiceName);
  sender.TerminatePagerService();
  return true;
}

int CentreReplyTimeout(int ms) {
  // 5000 ms at scale 0.01 gives 50, which is raised to 200.
  return std::max(200, static_cast<int>(ms * g_replyTimeoutScale));
}

void SetCentreReplyTimeoutScale(double scale) { g_replyTimeoutScale = scale; }
