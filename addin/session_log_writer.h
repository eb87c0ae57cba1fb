#pragma once
// The add-in's lines in the program's session log: "[yyyy.mm.dd hh:nn:ss.zzz]  "
// + text + CR LF (dots in the date tell them from the program's own lines).
// The log is the program's: SESSION.LOG in the folder where the program keeps
// its files, found by the program's own rule. Each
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

// Where the program keeps its files, with a trailing "/": the program's own
// rule (platform/core/data_folder.h); empty when no home is known.
std::string ProgramHome();
// The code page of the program's texts, by the program's own rule: the
// setting "AnsiCodePage" of velmira.ini's [Settings] in that folder, else the
// page that the character set of System.DB's record "SYSTEM" implies.
int ProgramCodePage(const std::string& home);

// Appends the line for text (and CR LF) to the program's session log. A line
// that cannot be written is lost, as the program's own; so is one whose
// folder is not the user's own private folder (another user may have made
// it to read or redirect the lines).
void AppendSessionLogLine(const std::string& utf8Text);

}  // namespace dorvane
