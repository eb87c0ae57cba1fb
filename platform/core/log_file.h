#pragma once
// Appending one line to a log file that several processes (the program's
// runs and the mail-client add-in) write at once.
#include <string>

namespace platform {

// Appends line plus CR LF with one write under the file's lock. When the file
// has grown above restartSize bytes it starts afresh with this line: emptied
// in place rather than replaced, so a writer that takes no lock still appends
// to the live file.
void AppendLogLine(const std::string& path, const std::string& line, long long restartSize);

}  // namespace platform
