#pragma once
// The add-in's lines in the program's session log: "[yyyy.mm.dd hh:nn:ss.zzz]  "
// + text + CR LF (dots in the date tell them from the program's own lines).
// The log is the program's: SESSION.LOG in the folder where the program keeps
// its files, found from the program's path by the program's own rule. Each
// line is appended with one write under the log's lock, so it never tears nor
// lands in a file the program is restarting; the add-in never shortens it.
#include <chrono>
#include <string>

namespace dorvane {

std::string LogTimestampAt(std::chrono::system_clock::time_point when);  // local time
std::string LogTimestamp();

// The bytes of one line without its line end: the text in the code page,
// its control characters (CR and LF above all) as blanks, so no outside text
// can start a line of its own.
std::string FormatLogLine(const std::string& utf8Text, std::chrono::system_clock::time_point when, int codePage);

// Where the program keeps its files, with a trailing "/": $VELMIRA_HOME when
// set, else $XDG_DATA_HOME/velmira (~/.local/share/velmira); never the
// program's own folder, as the program itself decides.
std::string ProgramHome();
// The code page of the program's texts: "AnsiCodePage" of velmira.ini's
// [Settings] in that folder, 1252 when unset.
int ProgramCodePage(const std::string& home);

// Appends the line for text (and CR LF) to the program's session log. A line
// that cannot be written is lost, as the program's own.
void AppendSessionLogLine(const std::string& utf8Text);

}  // namespace dorvane
