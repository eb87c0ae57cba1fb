#include "common/language.h"

#include "common/session_log.h"
#include "common/text_helpers.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/file_lock.h"
#include "platform/core/file_util.h"
#include "platform/core/text_lines.h"

TLanguage* Language = nullptr;

// The shipped language file, built in (made at build time from data/).
extern const unsigned char kBuiltInLanguageFile[];
extern const unsigned long kBuiltInLanguageFile_size;

namespace {

const std::vector<std::string>& BuiltInLines() {
  static const std::vector<std::string> lines = platform::SplitLines(
      std::string(reinterpret_cast<const char*>(kBuiltInLanguageFile), kBuiltInLanguageFile_size));
  return lines;
}

std::string KeyOf(const std::string& line) {
  size_t semicolon = line.find(';');
  return semicolon == std::string::npos ? line : line.substr(0, semicolon);
}

// A default text goes into a one-line record: its line breaks are written as
// the format's "\n", so the text reads back as it was.
std::string EncodeLineBreaks(const std::string& text) { return platform::ReplaceLineEnds(text, "\\n"); }

// Drops everything up to and including the first ";" (nothing without one).
void DropColumn(std::string& text) {
  size_t semicolon = text.find(';');
  if (semicolon != std::string::npos) text.erase(0, semicolon + 1);
}

}  // namespace

std::string GetMsgText(const std::string& key) {
  if (!Language) return "";
  return Language->Translate("msg", key, "");
}

std::string GetMsgText(const std::string& key, const std::string& defaultText) {
  if (!Language) return defaultText;
  const std::string text = Language->Translate("msg", key, defaultText);
  return text.empty() ? defaultText : text;
}

TLanguage::TLanguage() = default;

TLanguage::~TLanguage() {
  if (Language == this) Language = nullptr;
}

void TLanguage::LoadLanguageFile(const std::string& fileName) {
  fileName_ = fileName;
  lines_.clear();
  keys_.clear();
  pendingLines_.clear();
  lastWriteFailed_ = false;
  builtIn_ = false;
  std::string bytes;
  std::string problem;
  if (!platform::ReadWholeFile(fileName, bytes))
    problem = platform::LastFileError();
  else if ((lines_ = platform::SplitLines(bytes)).empty())
    problem = "\"" + fileName + "\" is empty";
  if (!problem.empty()) {
    // Texts of nothing would leave every message and reason blank, and a file
    // written now would hide the shipped one from every later start.
    SessionLog(0, "The language file cannot be used (" + problem + "): the built-in texts serve this run");
    lines_ = BuiltInLines();
    builtIn_ = true;
  }
  for (const std::string& line : lines_) keys_.push_back(KeyOf(line));
}

std::string TLanguage::BuiltInText(const std::string& fullKey) {
  for (const std::string& line : BuiltInLines()) {
    if (!platform::AnsiSameText(KeyOf(line), fullKey)) continue;
    std::string text = line;
    DropColumn(text);  // the key
    const size_t semicolon = text.find(';');
    if (semicolon != std::string::npos) text.erase(semicolon);
    return ReplaceAll(text, "\\n", "\r\n");
  }
  return "";
}

void TLanguage::SetLanguage(int column) { languageColumn_ = column; }

int TLanguage::FindKey(const std::string& fullKey) const {
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (platform::AnsiSameText(keys_[i], fullKey)) return static_cast<int>(i);
  }
  return -1;
}

std::string TLanguage::Translate(const std::string& section, const std::string& key,
                                 const std::string& defaultText) {
  const std::string fullKey = section + "->" + key;
  int index = FindKey(fullKey);
  if (index < 0) {
    // A file copied before the key existed gets the shipped English text.
    const std::string text = defaultText.empty() ? BuiltInText(fullKey) : defaultText;
    std::string line = fullKey + ";" + EncodeLineBreaks(text);
    lines_.push_back(line);
    keys_.push_back(fullKey);
    if (builtIn_) return text;
    pendingLines_.push_back(line);
    if (!fileName_.empty()) {
      bool written = WritePendingLines();
      if (!written && !lastWriteFailed_) {
        SessionLog(0, "The language file could not be written: " + fileName_);
      }
      lastWriteFailed_ = !written;
    }
    return text;
  }
  std::string text = lines_[static_cast<size_t>(index)];
  DropColumn(text);  // the key
  for (int i = 1; i < languageColumn_; ++i) DropColumn(text);
  size_t semicolon = text.find(';');
  if (semicolon != std::string::npos) text.erase(semicolon);
  return ReplaceAll(text, "\\n", "\r\n");
}

// Appends the lines of missed keys that the file still lacks, under the file's
// lock and from a fresh read, so that misses of other processes are kept and
// every other line keeps its bytes.
bool TLanguage::WritePendingLines() {
  platform::FileLock lock(fileName_);
  // A file without any write permission is read-only by the user's choice.
  if (!lock.Held() || platform::IsReadOnlyFile(fileName_)) return false;
  std::string bytes;
  if (platform::FileExists(fileName_) && !platform::ReadWholeFile(fileName_, bytes)) return false;
  std::vector<std::string> fileKeys;
  for (const std::string& line : platform::SplitLines(bytes)) fileKeys.push_back(KeyOf(line));
  std::string added;
  for (const std::string& line : pendingLines_) {
    const std::string key = KeyOf(line);
    bool present = false;
    for (const std::string& k : fileKeys) {
      if (platform::AnsiSameText(k, key)) {
        present = true;
        break;
      }
    }
    if (present) continue;
    added += line + "\r\n";
    fileKeys.push_back(key);
  }
  if (!added.empty()) {
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') bytes += "\r\n";
    if (!platform::ReplaceFileAtomically(fileName_, bytes + added)) return false;
  }
  pendingLines_.clear();
  return true;
}

bool TLanguage::GetLanguageName(int index, std::string& name) const {
  name.clear();
  if (lines_.empty() || lines_.front().find(';') == std::string::npos) return false;
  std::string rest = lines_.front();
  DropColumn(rest);
  for (int i = 0; i < index; ++i) DropColumn(rest);
  size_t semicolon = rest.find(';');
  if (semicolon == std::string::npos) {
    name = rest;
    return false;
  }
  name = rest.substr(0, semicolon);
  return true;
}

std::vector<std::string> TLanguage::GetLanguageList() const {
  std::vector<std::string> names;
  if (lines_.empty() || lines_.front().find(';') == std::string::npos) return names;
  std::string name;
  for (int i = 0;; ++i) {
    bool more = GetLanguageName(i, name);
    names.push_back(name);
    if (!more) break;
  }
  return names;
}
