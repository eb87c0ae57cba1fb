#pragma once
// Appending one line to a log file that several processes (the program's
// runs and the mail-client add-in) write at once.
#include <string>

namespace platform {

// Appends line plus CR LF with one write under the file's lock. When the file
// has grown above restartSize bytes it starts afresh with this line, and the
// full file is kept as "<path>.1" (one old copy: the previous one is
// replaced in the same rename), so what happened before the restart can
// still be read. Control characters of the line become blanks, so no text
// can start a line that looks like one of the log's own. The log is never
// reached through a link. False when the line could not be written.
bool AppendLogLine(const std::string& path, const std::string& line, long long restartSize);

// The line as the log holds it: every control character (below 32, and 127)
// a blank.
std::string LogSafeLine(const std::string& line);

// The name of the kept copy of a restarted log.
std::string PreviousLogPath(const std::string& path);

}  // namespace platform
