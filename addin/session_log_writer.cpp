/*
 * Builds and appends the add-in's session-log lines: UTF-8 text is decoded code point by code
 * point, each mapped to one byte of the program's code page behind a local timestamp, and the line
 * is appended to SESSION.LOG in the resolved program folder. The code page comes from two profile
 * files in that folder, combined by the platform's rule.
 */
#include "addin/session_log_writer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

#include "platform/core/ansi_codec.h"
#include "platform/core/code_page_rule.h"
#include "platform/core/data_folder.h"
#include "platform/core/file_util.h"
#include "platform/core/log_file.h"
#include "platform/core/profile_file.h"

namespace dorvane {

namespace {

// The next code point of UTF-8 text; a stray byte stands for itself.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // The lead byte gives the sequence length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4 is 0xE, so 3;
  // a lone continuation byte such as 0x80 counts as 1.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the text falls back to its lead byte alone.
  if (i + length > text.size()) length = 1;
  char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    // Any byte that is not a continuation ends the sequence: only the lead is consumed, and the
    // next call decodes that byte afresh.
    if ((c & 0xC0) != 0x80) {
      length = 1;
      cp = lead;
      break;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += length;
  return cp;
}

}  // namespace

std::string LogTimestampAt(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const time_t seconds = system_clock::to_time_t(when);
  auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
  // Before the epoch the remainder is negative: -1 ms gives -1, corrected to 999.
  if (ms < 0) ms += 1000;
  struct tm t{};
  localtime_r(&seconds, &t);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d.%02d.%02d %02d:%02d:%02d.%03d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ms));
  return stamp;
}

std::string LogTimestamp() { return LogTimestampAt(std::chrono::system_clock::now()); }

std::string FormatLogLine(const std::string& utf8Text, std::chrono::system_clock::time_point when, int codePage) {
  std::string text;
  for (size_t i = 0; i < utf8Text.size();) {
    char32_t cp = NextCodePoint(utf8Text, i);
    // Control characters below 0x20 and DEL all become blanks.
    if (cp < 0x20 || cp == 0x7F) cp = ' ';
    unsigned char byte = 0;
    // Each code point yields exactly one byte; one the code page cannot hold becomes '?'.
    text += platform::UnicodeToAnsi(cp, codePage, byte) ? static_cast<char>(byte) : '?';
  }
  return "[" + LogTimestampAt(when) + "]  " + text;
}

std::string ProgramHome() { return platform::ProgramDataFolder(); }

int ProgramCodePage(const std::string& home) {
  auto number = [](const std::optional<std::string>& value) {
    if (!value) return 0;
    char* end = nullptr;
    const long n = std::strtol(value->c_str(), &end, 10);
    // Only a value that is wholly a number from 1 to 99999 counts: "1252x", "" or "0" give 0.
    return (end && end != value->c_str() && *end == '\0' && n > 0 && n < 100000) ? static_cast<int>(n) : 0;
  };
  const int setting = number(platform::ProfileFile(home + "velmira.ini").Read()->Get("Settings", "AnsiCodePage"));
  const int characterSet = number(platform::ProfileFile(home + "System.DB").Read()->Get("SYSTEM", "CharacterSet"));
  return platform::ChosenCodePage(setting, characterSet);
}

void AppendSessionLogLine(const std::string& utf8Text) {
  // Found once for the line: its settings and the log are read and written in one folder.
  std::string home;
  // A non-empty result from the platform checks is a problem text; on any problem, or no home, the
  // line is dropped without a trace.
  if (ProgramHome().empty() || !platform::ResolveDataFolder(ProgramHome(), home).empty() ||
      !platform::PrivateFolderProblem(home).empty())
    return;
  const std::string line = FormatLogLine(utf8Text, std::chrono::system_clock::now(), ProgramCodePage(home));
  // The program restarts its log when it is full; the add-in never does.
  platform::AppendLogLine(home + "SESSION.LOG", line, std::numeric_limits<long long>::max());
}

}  // namespace dorvane
