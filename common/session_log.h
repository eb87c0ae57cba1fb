#pragma once
// The session log "SESSION.LOG" in ApplicationDir: one stamped line per call,
// "[yyyy/mm/dd hh:nn:ss.zzz]  text" with CR LF. Several processes append:
// each line is one write(2) with O_APPEND; the size test, the restart (when the
// file is above 32767 bytes) and the append run under the log's lock. Registered
// secrets are written as "****", in whatever encoding a server echoed them;
// control characters become blanks, so an outside text cannot forge a line.
// The file is created with mode 0600 and never reached through a link.
#include <chrono>
#include <exception>
#include <functional>
#include <string>

void SessionLog(int channel, const std::string& text);
void SessionLogFileOnly(int channel, const std::string& text);
void SessionLogEx(int channel, const std::string& text, int level);
// The debug trace: the line is logged only while DebugMode is on; to the
// file alone, or with kShown like SessionLog (echoed to the terminal or the
// tray hint as well).
enum class TraceEcho { kFileOnly, kShown };
void DebugTrace(int channel, const std::string& text, TraceEcho echo = TraceEcho::kFileOnly);
// Logs "Exception : <class> => <message>" and shows the fixed error box
// (never in a command-line run). Never throws.
void ReportException(const std::exception& e);
void ReportException(const std::string& className, const std::string& message);

// The stamped line as written (without line end), for tests and echo targets.
std::string FormatLogLine(const std::string& text);
std::string FormatLogLineAt(const std::string& text, std::chrono::system_clock::time_point when);
// Masks every registered secret in text, and every run of four or more of
// its characters (a peer may echo part of one): as it stands, percent-encoded
// (hex digits in either case, any bytes of it) or with "+" for a blank.
std::string MaskSecrets(const std::string& text);
// Secrets registered here never reach the log (nor anything passed through
// MaskSecrets). An empty secret masks nothing.
void RegisterSecret(const std::string& secret);
void ClearSecrets();

// Echo targets that the user interface sets (until then lines go to the file
// only): in a command-line run the tray hint gets the bare text, otherwise
// the terminal memo gets the stamped line. The UI clears a target (sets an
// empty function) when its window or icon is gone or hidden. SessionLog
// echoes; SessionLogFileOnly does not. A failing echo is ignored.
void SetTrayHintEcho(std::function<void(const std::string& text)> echo);
void SetTerminalEcho(std::function<void(const std::string& line)> echo);

// The log file's path (ApplicationDir + "SESSION.LOG").
std::string SessionLogPath();

// Test hook: the size above which the file restarts (32767 unless set), so a
// test can append many lines of several processes without a restart.
void SetSessionLogRestartSize(long long bytes);
