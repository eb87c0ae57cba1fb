#pragma once
// The dial-up connection that the UCP and TAP senders share: the port
// settings of the service, opening the modem's port, Hayes dialling, and
// the result texts of a centre.
#include <cstdint>
#include <string>

class TSerialCom;

// The service's serial settings "speed,parity,data bits,stop bits". A part
// that is missing reads as the rest of the text (the delimiter rule of the
// text helpers); the speed is a decimal number truncated, the parity upper case.
struct CentreComSettings {
  int32_t speed = 0;
  std::string parity;
  uint8_t dataBits = 0;
  uint8_t stopBits = 0;
};
CentreComSettings ParseCentreComSettings(const std::string& text);

// Opens the modem's port and, when useModem is 1, sends the line
// initialisation (longer than 2 characters, result ignored) and dials the
// centre for up to 60 s. The secret is masked in the link's lines from the
// open on. On failure the result text is left in `result`, logged, and the
// port closed.
bool OpenCentreConnection(TSerialCom& link, int channel, const std::string& sDevice,
                          int32_t useModem, const std::string& sServiceName,
                          const std::string& sServiceNumber, const std::string& sNewComSettings,
                          const std::string& sLineInitString, const std::string& secret,
                          std::string& result);

// "<text of key> => <what>".
std::string CentreResult(const std::string& key, const std::string& what);
// "<text of msgMsgSent> => <service> @ yyyy/mm/dd hh:nn:ss".
std::string CentreSentResult(const std::string& serviceName);

// How long a centre gets to answer (ms). Tests shorten these waits the way
// platform::SetPauseScale shortens the fixed pauses; never below 200 ms.
int CentreReplyTimeout(int ms);
void SetCentreReplyTimeoutScale(double scale);
