/*
 * Shared by the UCP and TAP senders. It parses the service's port settings, opens the port,
 * optionally dials the centre, builds the centre's result texts and scales the reply waits.
 * OpenCentreConnection closes the port itself on every failure, so a caller only has to handle a
 * true result.
 */
#include "engine/ucp_tap_dialup.h"

#include <algorithm>
#include <cstdlib>

#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "engine/serial_com.h"

namespace {

// One scale for the whole process. It multiplies every reply wait given to CentreReplyTimeout.
double g_replyTimeoutScale = 1.0;
constexpr int kDialTimeoutSeconds = 60;
const std::string kNoDevice = "(None)";

}  // namespace

CentreComSettings ParseCentreComSettings(const std::string& text) {
  CentreComSettings s;
  const std::string afterSpeed = TextAfter(text, ",");
  const std::string afterParity = TextAfter(afterSpeed, ",");
  const double speed = std::strtod(TextBefore(text, ",").c_str(), nullptr);
  // Example: "9600,N,8,1" gives speed 9600, parity "N", 8 data bits and 1 stop bit. A speed that
  // is not positive or does not fit an int32 reads as 0.
  s.speed = speed > 0 && speed < 2147483647.0 ? static_cast<int32_t>(speed) : 0;
  s.parity = UpperText(TextBefore(afterSpeed, ","));
  s.dataBits = static_cast<uint8_t>(TextToInt(TextBefore(afterParity, ",")));
  s.stopBits = static_cast<uint8_t>(TextToInt(TextAfter(afterParity, ",")));
  return s;
}

std::string CentreResult(const std::string& key, const std::string& what) {
  return GetMsgText(key) + " => " + what;
}

std::string CentreSentResult(const std::string& serviceName) {
  return GetMsgText("msgMsgSent") + " => " + serviceName + " @ " + NowStamp();
}

bool OpenCentreConnection(TSerialCom& link, int channel, const std::string& sDevice,
                          int32_t useModem, const std::string& sServiceName,
                          const std::string& sServiceNumber, const std::string& sNewComSettings,
                          const std::string& sLineInitString, const std::string& secret,
                          std::string& result) {
  const CentreComSettings com = ParseCentreComSettings(sNewComSettings);
  if (!link.OpenSerialPort(sDevice, com.speed, com.parity, com.dataBits, com.stopBits)) {
    // The "(None)" device gets a text that names it; any other device that fails to open gets the
    // generic port text.
    result = sDevice == kNoDevice ? CentreResult("msgDeviceDoesNotExist", sDevice)
                                  : GetMsgText("msgCanNotInitialiseCommPort");
    SessionLogEx(channel, result, 3);
    // The port is closed even though the open failed, so nothing half-open is left behind.
    link.CloseSerialPort();
    return false;
  }
  // Masking starts right after the open, before the initialisation string and the dial, so every
  // line the link writes from here on is covered.
  link.MaskWhileOpen(secret);
  if (useModem == 1) {
    if (sLineInitString.size() > 2) link.SendATCommand(sLineInitString, 1);
    // Only a dial result of exactly 1 counts as connected.
    if (link.SerialDial(sServiceNumber, kDialTimeoutSeconds) != 1) {
      result = CentreResult("msgSMSCenterNotRespond", sServiceName);
      SessionLogEx(channel, result, 3);
      link.CloseSerialPort();
      return false;
    }
  }
  return true;
}

int CentreReplyTimeout(int ms) {
  // Example: 5000 ms at a scale of 0.01 gives 50, which is raised to 200.
  return std::max(200, static_cast<int>(ms * g_replyTimeoutScale));
}

void SetCentreReplyTimeoutScale(double scale) { g_replyTimeoutScale = scale; }
