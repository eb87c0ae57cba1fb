#pragma once
// The session log "SESSION.LOG" in ApplicationDir: one stamped line per call,
// "[yyyy/mm/dd hh:nn:ss.zzz]  text" with CR LF. Several processes append:
// each line is one write(2) with O_APPEND; the restart at 32768 bytes runs
// under the log's lock. Registered secrets are written as "****".
#include <exception>
#include <functional>
#include <string>

void SessionLog(int channel, const std::string& text);
void SessionLogFileOnly(int channel, const std::string& text);
void SessionLogEx(int channel, const std::string& text, int level);
// Logs "Exception : <class> => <message>" and shows the fixed error box
// (never in a command-line run). Never throws.
void ReportException(const std::exception& e);
void ReportException(const std::string& className, const std::string& message);

// The stamped line as written (without line end), for tests and echo targets.
std::string FormatLogLine(const std::string& text);
// Masks every registered secret in text.
std::string MaskSecrets(const std::string& text);
// Secrets registered here never reach the log (nor anything passed through
// MaskSecrets). An empty secret masks nothing.
void RegisterSecret(const std::string& secret);
void ClearSecrets();

// Echo targets that the user interface sets: the tray hint of a command-line
// run gets the bare text, the terminal memo the stamped line.
void SetTrayHintEcho(std::function<void(const std::string& text)> echo);
void SetTerminalEcho(std::function<void(const std::string& line)> echo);

// The log file's path (ApplicationDir + "SESSION.LOG").
std::string SessionLogPath();
