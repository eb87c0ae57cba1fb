#include "engine/queue/command_line_request.h"

#include <cstdio>

#include "common/globals.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "engine/queue/message_lines.h"
#include "storage/recipient_number.h"
#include "storage/records.h"
#include "storage/service_queries.h"
#include "platform/qt_text.h"
#include "platform/core/file_util.h"
#include "platform/core/message_file_rule.h"
#include "platform/core/text_lines.h"

namespace {

struct Keyword {
  const char* word;
  int msgType;
};
const Keyword kKeywords[] = {{"SMST", mtText},       {"SMSF", mtFlash},   {"SMSR", mtRingTone},
                             {"SMSP", mtPicture},    {"SMSOL", mtLogo},   {"SMSGL", mtGroupLogo},
                             {"SMSWAP", mtWAPDownload}};

// The file's lines, each followed by CR LF.
std::string LinesWithLineEnds(const std::string& bytes) {
  std::string text;
  for (const auto& line : platform::SplitLines(bytes)) text += line + "\r\n";
  return text;
}

// The most of a text file that a message can hold: a record's lines, each
// with its line end. A file beyond it cannot be sent whole.
const size_t kMaxTextFileBytes = TMessageType::kMaxLines * (TMessageType::kLineSize + 2);
// A ring tone is cut into a record's lines of 255 characters.
const size_t kMaxRingToneBytes = TMessageType::kMaxLines * TMessageType::kLineSize;

std::string Shown(const std::string& path) { return platform::Utf8ToAnsi(path); }

// A text from the command line into the code page in force; false with the
// reason when a character has no place in it (it would be stored and sent
// as "?").
bool IntoCodePage(const std::string& utf8, const char* what, std::string& ansi, std::string& error) {
  if (const char32_t outside = platform::FirstCharacterOutside(utf8)) {
    error = std::string("The ") + what + " cannot be sent as written: " + CharacterOutsideCodePageText(outside, SystemConfig.CharacterSet);
    return false;
  }
  ansi = platform::Utf8ToAnsi(utf8);
  return true;
}

// A UCP centre takes the GSM alphabet, whatever the character set setting
// says: a character the code page lacks is refused with advice only about
// what helps on this link.
bool SendsThroughUcpCentre() {
  return SystemConfig.LinkType == ltModem && ServiceProtocolOf(SystemConfig.SMSCentral) == spUCP;
}

bool IntoMessageText(const std::string& utf8, std::string& ansi, std::string& error) {
  const char32_t outside = platform::FirstCharacterOutside(utf8);
  if (!outside || !SendsThroughUcpCentre()) return IntoCodePage(utf8, "text", ansi, error);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(outside));
  error = std::string("The text cannot be sent as written: the GSM alphabet, which the UCP centre takes, lacks "
                      "the character ") +
          code + ". Remove or replace it; the character set setting does not change what this link sends";
  return false;
}

std::string CodeOf(char32_t letter) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(letter));
  return code;
}

// A text file's bytes as the message text in the code page: a UTF-8 file
// (read as the address-book import reads one) converted, a letter the code
// page lacks refused by name; a file in the code page as it is. A tab goes
// as a blank, line ends stay; any other control character is refused, as
// it would reach the recipient as a blank or not at all.
bool FileTextIntoCodePage(const std::string& path, std::string& bytes, std::string& error) {
  if (platform::TakeUtf8Text(bytes)) {
    if (const char32_t outside = platform::FirstCharacterOutside(bytes)) {
      error = "The file \"" + Shown(path) + "\" cannot be sent as written: " + CharacterOutsideCodePageText(outside);
      return false;
    }
    bytes = platform::Utf8ToAnsi(bytes);
  }
  for (char& c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == '\t') {
      c = ' ';
    } else if ((b < 0x20 && b != '\r' && b != '\n') || b == 0x7F) {
      error = "The file \"" + Shown(path) + "\" holds the control character " + CodeOf(b) +
              ", which a message cannot carry";
      return false;
    }
  }
  return true;
}

// A file the request names: a regular file (reached through a link or not),
// read up to maxBytes. The error names the file and the real reason.
bool ReadGivenFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
  if (path.empty()) {
    error = "No file was given";
    return false;
  }
  switch (platform::ReadRegularFile(path, bytes, platform::Links::Follow, maxBytes)) {
    case platform::ReadResult::Ok: return true;
    case platform::ReadResult::TooLarge:
      error = "The file \"" + Shown(path) + "\" is larger than the " + std::to_string(maxBytes) +
              " bytes a message holds";
      return false;
    default: error = "The file " + Shown(platform::LastFileError()); return false;
  }
}

bool NeedExistingFile(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "No file was given";
    return false;
  }
  const std::string problem = platform::RegularFileProblem(path, platform::Links::Follow);
  if (!problem.empty()) error = "The file " + Shown(problem);
  return problem.empty();
}

// The text of a text or flash message: the joined words, or the ".TXT" file
// they name. A ".TXT" path that names something other than a readable
// regular file is refused rather than sent as its own text; so is a message
// with nothing to send.
bool GatherText(const std::vector<std::string>& words, std::string& text, std::string& error) {
  std::string joined;
  for (const auto& w : words) joined += w + " ";
  joined = platform::TrimmedMessageText(joined);
  if (!platform::MessageNamesTextFile(joined, platform::PathExists)) {
    if (!IntoMessageText(joined, text, error)) return false;
  } else {
    std::string bytes;
    if (!ReadGivenFile(joined, kMaxTextFileBytes, bytes, error) || !FileTextIntoCodePage(joined, bytes, error))
      return false;
    const auto lines = platform::SplitLines(bytes);
    if (lines.empty()) {
      text.clear();
    } else if (lines.size() == 1) {
      text = platform::TrimmedMessageText(lines[0]);
    } else {
      text = platform::TrimmedMessageText(LinesWithLineEnds(bytes));
    }
  }
  if (text.empty()) {
    error = "There is nothing to send: the message is empty";
    return false;
  }
  return true;
}

// The line of "operators.db" that equals entry, ignoring case.
bool FindOperatorEntry(const std::string& entry, std::string& found, std::string& error) {
  std::string bytes;
  if (!platform::ReadWholeFile(ApplicationDir + "operators.db", bytes)) {
    error = "The operator list cannot be read: " + platform::LastFileError();
    return false;
  }
  for (const auto& line : platform::SplitLines(bytes)) {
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
  if (!IntoCodePage(words.recipient, "recipient", request.recipient, error)) return false;
  auto param = [&](size_t i) { return i < words.rest.size() ? words.rest[i] : std::string(); };
  switch (words.msgType) {
    case mtRingTone: {
      std::string bytes;
      if (!ReadGivenFile(param(0), kMaxRingToneBytes, bytes, error)) return false;
      request.text = LinesWithLineEnds(bytes);
      return true;
    }
    case mtPicture:
    case mtGroupLogo:
      if (!NeedExistingFile(param(0), error)) return false;
      request.imageFile = param(0);
      return true;
    case mtLogo: {
      if (!NeedExistingFile(param(1), error)) return false;
      std::string entry;
      if (!IntoCodePage(param(0), "operator", entry, error) || !FindOperatorEntry(entry, request.operatorEntry, error))
        return false;
      request.imageFile = param(1);
      return true;
    }
    case mtWAPDownload: {
      if (!NeedExistingFile(param(0), error)) return false;
      // Another process may send it: store a path that does not depend on our folder.
      return IntoCodePage(platform::AbsolutePath(param(0)), "file name", request.text, error);
    }
    default:
      return GatherText(words.rest, request.text, error);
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
  std::string text, number;
  if (NumberOfRecipient(recipient, text)) {
    if (recipient.size() != 5 + text.size() + 1 || recipient.back() != ']') {
      reason = "The recipient \"" + recipient + "\" must end with the \"]\" after its number";
      return false;
    }
    return CleanRecipientNumber(text, number, reason);
  }
  if (recipient.size() > static_cast<size_t>(TMessageType::kRecipientSize)) {
    reason = "The recipient \"" + recipient + "\" is longer than " +
             std::to_string(TMessageType::kRecipientSize) + " characters";
    return false;
  }
  return true;
}

std::string StoredRecipient(const std::string& recipient) {
  std::string text, number, reason;
  if (NumberOfRecipient(recipient, text) && CleanRecipientNumber(text, number, reason))
    return "[SMS:" + number + "]";
  return recipient;
}
