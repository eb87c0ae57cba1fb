#include "common/session_log.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "common/globals.h"
#include "common/hex_digits.h"
#include "platform/core/log_file.h"
#include "platform/ui_services.h"

namespace {

// The file restarts when it has grown above this many bytes.
std::atomic<long long> gRestartSize{32767};

std::mutex gSecretsMutex;
std::vector<std::string> gSecrets;

std::function<void(const std::string&)> gTrayHintEcho;
std::function<void(const std::string&)> gTerminalEcho;

void WriteLine(const std::string& line) {
  platform::AppendLogLine(SessionLogPath(), line, gRestartSize.load());
}

}  // namespace

std::string FormatLogLineAt(const std::string& text, std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  time_t seconds = system_clock::to_time_t(when);
  auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  struct tm t{};
  localtime_r(&seconds, &t);
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "[%04d/%02d/%02d %02d:%02d:%02d.%03d]  ", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ms));
  return stamp + text;
}

std::string FormatLogLine(const std::string& text) {
  return FormatLogLineAt(text, std::chrono::system_clock::now());
}

namespace {

// A run of this many characters of a secret is masked wherever it stands as
// a word of its own (a peer that echoes part of a password must not put that
// part in the log), but not inside a longer word: "cret" of the secret
// "s3cret" leaves the word "secret" as it is.
constexpr size_t kShortestMaskedRun = 4;

bool WordCharacter(const std::string& text, size_t at) {
  return at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]));
}

// Calls found(end, chars) for every run of secret from its byte `from` on
// that the text spells from `at`: each byte as itself, as "%XX" with hex
// digits in either case, or a blank as "+" (the ways a server may echo a
// query value). chars counts the secret's bytes spelled so far.
void Spell(const std::string& text, size_t at, const std::string& secret, size_t from, size_t chars,
           const std::function<void(size_t end, size_t chars)>& found) {
  if (chars > 0) found(at, chars);
  if (from == secret.size() || at >= text.size()) return;
  const char want = secret[from];
  if (text[at] == want) Spell(text, at + 1, secret, from + 1, chars + 1, found);
  if (want == ' ' && text[at] == '+') Spell(text, at + 1, secret, from + 1, chars + 1, found);
  if (at + 2 < text.size() && text[at] == '%') {
    const int high = HexDigit(text[at + 1]), low = HexDigit(text[at + 2]);
    if (high >= 0 && low >= 0 && static_cast<char>(high * 16 + low) == want)
      Spell(text, at + 3, secret, from + 1, chars + 1, found);
  }
}

// The end of the longest secret, or run of one, that the text spells from
// `at`; `at` when none. A secret shorter than a run counts only whole.
size_t MaskedEnd(const std::string& text, size_t at, const std::vector<std::string>& secrets) {
  size_t end = at;
  const bool wordBefore = at > 0 && WordCharacter(text, at - 1);
  for (const std::string& secret : secrets) {
    const size_t shortest = std::min(secret.size(), kShortestMaskedRun);
    for (size_t from = 0; from + shortest <= secret.size(); ++from) {
      Spell(text, at, secret, from, 0, [&](size_t runEnd, size_t chars) {
        const bool whole = chars == secret.size();
        const bool ownWord = !wordBefore && !WordCharacter(text, runEnd);
        if (chars >= shortest && (whole || ownWord) && runEnd > end) end = runEnd;
      });
    }
  }
  return end;
}

}  // namespace

std::string MaskSecrets(const std::string& text) {
  std::lock_guard<std::mutex> guard(gSecretsMutex);
  if (gSecrets.empty()) return text;
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = MaskedEnd(text, at, gSecrets);
    if (end > at) {
      out += "****";
      at = end;
    } else {
      out += text[at++];
    }
  }
  return out;
}

void RegisterSecret(const std::string& secret) {
  if (secret.empty()) return;
  std::lock_guard<std::mutex> guard(gSecretsMutex);
  if (std::find(gSecrets.begin(), gSecrets.end(), secret) != gSecrets.end()) return;
  gSecrets.push_back(secret);
}

void ClearSecrets() {
  std::lock_guard<std::mutex> guard(gSecretsMutex);
  gSecrets.clear();
}

void SetTrayHintEcho(std::function<void(const std::string& text)> echo) { gTrayHintEcho = std::move(echo); }
void SetTerminalEcho(std::function<void(const std::string& line)> echo) { gTerminalEcho = std::move(echo); }

std::string SessionLogPath() { return ApplicationDir + "SESSION.LOG"; }

void SetSessionLogRestartSize(long long bytes) { gRestartSize.store(bytes); }

void SessionLogFileOnly(int /*channel*/, const std::string& text) {
  WriteLine(FormatLogLine(platform::LogSafeLine(MaskSecrets(text))));
}

void SessionLog(int /*channel*/, const std::string& text) {
  // An outside text (a command line, a reply) cannot start a line of its own.
  const std::string masked = platform::LogSafeLine(MaskSecrets(text));
  const std::string line = FormatLogLine(masked);
  try {
    if (CommandLineMode) {
      if (gTrayHintEcho) gTrayHintEcho(masked);
    } else if (gTerminalEcho) {
      gTerminalEcho(line);
    }
  } catch (...) {
    // A failing echo never stops the line from reaching the file.
  }
  WriteLine(line);
}

void SessionLogEx(int channel, const std::string& text, int /*level*/) { SessionLog(channel, text); }

void DebugTrace(int channel, const std::string& text, TraceEcho echo) {
  if (!DebugMode) return;
  if (echo == TraceEcho::kShown) SessionLog(channel, text);
  else SessionLogFileOnly(channel, text);
}

void ReportException(const std::string& className, const std::string& message) {
  try {
    SessionLog(0, "Exception : " + className + " => " + message);
    if (!CommandLineMode) {
      platform::Ui().MessageBox(nullptr, kAppTitle,
                                "There has been an unexpected error.\n Please contact KZQ Support.",
                                platform::kBoxOk, 0);
    }
  } catch (...) {
  }
}

void ReportException(const std::exception& e) {
  std::string className;
  try {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    className = (status == 0 && demangled) ? demangled.get() : mangled;
  } catch (...) {
    className = "std::exception";
  }
  ReportException(className, e.what() ? e.what() : "");
}
