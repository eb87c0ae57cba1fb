#include "engine/queue/command_line_request.h"

#include <QDir>
#include <QFileInfo>

#include "common/globals.h"
#include "common/text_helpers.h"
#include "engine/queue/message_lines.h"
#include "storage/records.h"
#include "platform/qt_text.h"
#include "platform/core/file_util.h"

namespace {

struct Keyword {
  const char* word;
  int msgType;
};
const Keyword kKeywords[] = {{"SMST", mtText},       {"SMSF", mtFlash},   {"SMSR", mtRingTone},
                             {"SMSP", mtPicture},    {"SMSOL", mtLogo},   {"SMSGL", mtGroupLogo},
                             {"SMSWAP", mtWAPDownload}};

bool IsBlankOrControl(unsigned char c) { return c <= 32 || c == 127; }

std::string TrimBlanksAndControls(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlankOrControl(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && IsBlankOrControl(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// The file's lines, each followed by CR LF.
std::string LinesWithLineEnds(const std::string& bytes) {
  std::string text;
  for (const auto& line : SplitAtLineEnds(bytes)) text += line + "\r\n";
  return text;
}

bool ReadExistingFile(const std::string& path, std::string& bytes, std::string& error) {
  if (path.empty() || !QFileInfo(QString::fromStdString(path)).isFile()) {
    error = path.empty() ? "No file was given" : "The file \"" + platform::Utf8ToAnsi(path) + "\" does not exist";
    return false;
  }
  if (!platform::ReadWholeFile(path, bytes)) {
    error = "The file \"" + platform::Utf8ToAnsi(path) + "\" cannot be read";
    return false;
  }
  return true;
}

bool NeedExistingFile(const std::string& path, std::string& error) {
  if (path.empty() || !QFileInfo(QString::fromStdString(path)).isFile()) {
    error = path.empty() ? "No file was given" : "The file \"" + platform::Utf8ToAnsi(path) + "\" does not exist";
    return false;
  }
  return true;
}

// The text of a text or flash message: the joined words, or the ".TXT" file
// they name.
std::string GatherText(const std::vector<std::string>& words) {
  std::string joined;
  for (const auto& w : words) joined += w + " ";
  joined = TrimBlanksAndControls(joined);
  QFileInfo file(QString::fromStdString(joined));
  std::string bytes;
  if (!joined.empty() && file.isFile() && file.suffix().toUpper() == "TXT" &&
      platform::ReadWholeFile(joined, bytes)) {
    // A file is stored text: its bytes are already in the code page.
    const auto lines = SplitAtLineEnds(bytes);
    if (lines.empty()) return "";
    if (lines.size() == 1) return TrimBlanksAndControls(lines[0]);
    return TrimBlanksAndControls(LinesWithLineEnds(bytes));
  }
  return platform::Utf8ToAnsi(joined);
}

// The line of "operators.db" that equals entry, ignoring case.
bool FindOperatorEntry(const std::string& entry, std::string& found, std::string& error) {
  std::string bytes;
  if (!platform::ReadWholeFile(ApplicationDir + "operators.db", bytes)) {
    error = "The operator list \"operators.db\" cannot be read";
    return false;
  }
  for (const auto& line : SplitAtLineEnds(bytes)) {
    if (!line.empty() && platform::AnsiSameText(line, entry)) {
      found = line;
      return true;
    }
  }
  error = "The operator \"" + entry + "\" is not in the operator list";
  return false;
}

}  // namespace

CommandLineWords ParseCommandLine(const std::vector<std::string>& parameters) {
  CommandLineWords words;
  words.commandLineRun = parameters.size() >= 3;
  if (!words.commandLineRun) return words;
  words.debug = UpperText(parameters[0]).find("/DEBUG") != std::string::npos;
  const size_t s = words.debug ? 1 : 0;
  const std::string keyword = UpperText(parameters[s]);
  for (const auto& k : kKeywords)
    if (keyword == k.word) words.msgType = k.msgType;
  if (s + 1 < parameters.size()) words.recipient = parameters[s + 1];
  for (size_t i = s + 2; i < parameters.size(); ++i) words.rest.push_back(parameters[i]);
  return words;
}

bool GatherCommandLineRequest(const CommandLineWords& words, SendRequest& request,
                              std::string& error) {
  request = SendRequest();
  request.msgType = words.msgType;
  request.recipient = platform::Utf8ToAnsi(words.recipient);
  auto param = [&](size_t i) { return i < words.rest.size() ? words.rest[i] : std::string(); };
  switch (words.msgType) {
    case mtRingTone: {
      std::string bytes;
      if (!ReadExistingFile(param(0), bytes, error)) return false;
      request.text = LinesWithLineEnds(bytes);
      return true;
    }
    case mtPicture:
    case mtGroupLogo:
      if (!NeedExistingFile(param(0), error)) return false;
      request.imageFile = param(0);
      return true;
    case mtLogo:
      if (!NeedExistingFile(param(1), error)) return false;
      if (!FindOperatorEntry(platform::Utf8ToAnsi(param(0)), request.operatorEntry, error))
        return false;
      request.imageFile = param(1);
      return true;
    case mtWAPDownload: {
      if (!NeedExistingFile(param(0), error)) return false;
      // Another process may send it: store a path that does not depend on our folder.
      const QString absolute = QFileInfo(QString::fromStdString(param(0))).absoluteFilePath();
      request.text = platform::Utf8ToAnsi(absolute.toStdString());
      return true;
    }
    default:
      request.text = GatherText(words.rest);
      return true;
  }
}

bool RecipientAcceptable(const std::string& recipient, std::string& reason) {
  if (recipient.empty()) {
    reason = "The recipient is empty";
    return false;
  }
  for (unsigned char c : recipient) {
    if (c < 32 || c == 127) {
      reason = "The recipient holds control characters";
      return false;
    }
  }
  if (UpperText(LeftText(recipient, 5)) == "[SMS:") {
    const size_t end = recipient.find(']', 5);
    const std::string number = recipient.substr(5, end == std::string::npos ? std::string::npos : end - 5);
    if (end == std::string::npos || end + 1 != recipient.size() ||
        number.find_first_not_of("+0123456789 ()") != std::string::npos) {
      reason = "The number of \"" + recipient +
               "\" may hold only \"+\", digits, blanks and brackets";
      return false;
    }
  }
  return true;
}
