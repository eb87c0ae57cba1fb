#pragma once
// When a text message given to the program is a file instead: the one rule,
// shared by the program (which reads that file and sends its lines) and the
// mail-client add-in (which must never hand over a text the program would
// take for a file).
#include <functional>
#include <string>

namespace platform {

// The message as the program takes it: without the blanks and control
// characters (bytes up to 32, and 127) at its ends.
std::string TrimmedMessageText(const std::string& text);

// Whether the program reads the message as a file: its trimmed text ends in
// ".TXT" (any case) and names something that exists (pathExists; a relative
// path counts from the working folder).
bool MessageNamesTextFile(const std::string& text, const std::function<bool(const std::string&)>& pathExists);

}  // namespace platform
