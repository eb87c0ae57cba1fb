#pragma once
// The translator: texts of message keys, captions and hints in the language
// chosen, from "language.csv" (";"-separated, first line names the languages).
// A key missing from the file is added to it at once.
#include <memory>
#include <string>
#include <vector>

class TLanguage;
extern TLanguage* Language;

// The text of message key K (section "msg"); empty without a translator.
std::string GetMsgText(const std::string& key);
// The same with a text of its own for a language file that lacks the key
// (one copied before the key existed: the key is added with this text), a
// key without a text in the language chosen, and a run without a translator.
std::string GetMsgText(const std::string& key, const std::string& defaultText);

// File format: ANSI lines ended by CR LF (CR, LF or CR LF when read); line 1
// is "<ignored>;<language 1>;<language 2>..."; every other line is
// "<section>-><key>;<text 1>;<text 2>...". No quoting: a text cannot hold ";".
// The two characters "\n" in a text stand for a line break (returned as CR LF).
// Lookups compare keys ignoring case; the first of equal keys counts.
//
// The window walkers (TranslateForm and friends) live with the widgets in
// common/widgets/form_translator.h, so this class stays free of Qt Widgets.
class TLanguage {
 public:
  TLanguage();
  ~TLanguage();  // clears the global Language when it points here
  TLanguage(const TLanguage&) = delete;
  TLanguage& operator=(const TLanguage&) = delete;

  // Reads the file. A file that is missing, empty or unreadable is left as
  // it is (no key is ever written to it) and the built-in copy of the
  // shipped texts serves the run, with a session-log line saying so.
  void LoadLanguageFile(const std::string& fileName);
  // The English text of "section->key" in the shipped file ("" for a key it lacks).
  static std::string BuiltInText(const std::string& fullKey);
  void SetLanguage(int column);  // 1 selects the first text column
  int GetLanguage() const { return languageColumn_; }

  // The text of section->key in the current language. A key the file lacks is
  // added with defaultText (when empty, the shipped English text) as its only
  // text: kept in memory for the run and
  // appended to the file under its lock (other lines stay byte for byte). A
  // file that cannot be written costs one log line, never the lookup.
  std::string Translate(const std::string& section, const std::string& key,
                        const std::string& defaultText);

  // Language names of line 1, 0-based: true while more names follow.
  bool GetLanguageName(int index, std::string& name) const;
  // Every language name in column order; no names when the file has no lines.
  std::vector<std::string> GetLanguageList() const;

  const std::string& GetFileName() const { return fileName_; }

 private:
  int FindKey(const std::string& fullKey) const;
  bool WritePendingLines();

  std::string fileName_;
  std::vector<std::string> lines_;
  std::vector<std::string> keys_;  // parallel to lines_: text before the first ";"
  int languageColumn_ = 1;
  // Lines added for misses that have not reached the file yet.
  std::vector<std::string> pendingLines_;
  bool lastWriteFailed_ = false;
  bool builtIn_ = false;  // the built-in texts serve: the file is never written
};
