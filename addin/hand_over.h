#pragma once
// The pure part of handing a message to the program: cleaning the recipient
// and the text, the checks that refuse a send before anything starts, and
// the argument vector (program, "SMST" or "SMSF", recipient, text as one
// argument). No shell ever sees it: blanks and quotes stay inside their
// argument. Texts are UTF-8, as the mail client gives them; the program
// converts its arguments into its code page itself.
#include <functional>
#include <string>
#include <vector>

namespace dorvane {

inline constexpr size_t kMaxMessageCharacters = 160;

inline constexpr const char* kNotInstalled = "SMS sending failed due to Velmira not properly installed";
inline constexpr const char* kEmptyMessage = "Velmira can not send empty messages";
inline constexpr const char* kMessageNamesFile =
    "Velmira can not send a message that is the name of a file (the file would be sent instead)";

// Every carriage return and line feed becomes one blank.
std::string ReplaceLineBreaks(const std::string& text);
// The text without its blanks. Brackets stay: the program reads them, and a
// "(0)" after a country code is a trunk prefix it leaves out, where taken
// out here it would be dialled.
std::string CleanPhoneNumber(const std::string& text);
// The first count characters (UTF-16 units, as the mail client counts them;
// a character outside the basic plane is never split).
std::string FirstCharacters(const std::string& utf8, size_t count);
size_t CharacterCount(const std::string& utf8);
// The recipient as it goes to the program: a number "[SMS:...]" loses its
// blanks; any other text (an address-book name, which may
// hold blanks) only its blanks at both ends.
std::string CleanRecipient(const std::string& recipient);
// The folder of a path: everything before the last "/" or "\", or up to and
// including the last ":" when that comes later (a drive "X:" stays whole);
// empty when there is none of them.
std::string ExtractDirectory(const std::string& path);

// What a send will start, or why it starts nothing.
struct SendPlan {
  std::vector<std::string> arguments;  // argv[0] is the program's path
  std::string refusal;                 // set when nothing may start
};
// fileExists answers for the program's path, pathExists for the text: a
// text that the program would read as a file (platform/core/
// message_file_rule.h) is refused, since that file would be sent instead;
// so is a text of nothing but blanks and line breaks.
SendPlan PlanSend(const std::string& programPath, const std::string& message, const std::string& recipient,
                  bool flash, const std::function<bool(const std::string&)>& fileExists,
                  const std::function<bool(const std::string&)>& pathExists);

// The arguments as one line, for log lines only.
std::string DisplayCommandLine(const std::vector<std::string>& arguments);

}  // namespace dorvane
