#pragma once
// The dial-up connection that the UCP and TAP senders share: the port
// settings of the service, opening the modem's port, Hayes dialling, and
// the result texts of a centre.
#include <cstdint>
#include <string>

class TSMSSender;

// Opens the modem's port with the service's serial settings, read leniently
// (engine/serial/port_settings.h), and, when useModem is 1, sends the line
// initialisation (longer than 2 characters, result ignored) and dials the
// centre for up to 60 s. Under DebugMode `openTrace` is traced first. The
// secret is masked in the link's lines from the open on. On failure the
// sender's result text is set and logged, and the port closed.
bool OpenCentreConnection(TSMSSender& sender, const std::string& openTrace,
                          const std::string& sDevice, int32_t useModem,
                          const std::string& sServiceName, const std::string& sServiceNumber,
                          const std::string& sNewComSettings, const std::string& sLineInitString,
                          const std::string& secret);

// The centre took the message: the sender's result text, its log line and
// the end of the connection. Returns true.
bool CentreAccepted(TSMSSender& sender, const std::string& sServiceName);

// "<text of key> => <what>".
std::string CentreResult(const std::string& key, const std::string& what);
// "<text of msgMsgSent> => <service> @ yyyy/mm/dd hh:nn:ss".
std::string CentreSentResult(const std::string& serviceName);

// How long a centre gets to answer (ms). Tests shorten these waits the way
// platform::SetPauseScale shortens the fixed pauses; never below 200 ms.
int CentreReplyTimeout(int ms);
void SetCentreReplyTimeoutScale(double scale);
