#pragma once
// Shared test support: a fresh temporary ApplicationDir per test, and the
// paths of the source tree, the build tree and Debian's python3.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The repository root and the build folder (from the environment CTest sets,
// with fall-backs for a binary started by hand).
std::string SourceDir();
std::string BuildDir();
// Debian's python3 (sees python3-gammu and python3-pyftpdlib).
inline const std::string kSystemPython = "/usr/bin/python3";

// Makes a new empty folder under the system temp dir and removes it (with its
// contents) on destruction. When asAppDir is true, it becomes ApplicationDir
// (with a trailing '/') and $VELMIRA_HOME for child processes while it lives.
class TempDir {
 public:
  explicit TempDir(bool asAppDir = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }  // with a trailing '/'
  std::string File(const std::string& name) const { return path_ + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
  bool asAppDir_;
  std::string oldAppDir_;
};

// Sets (or with a null value removes) an environment variable for the life
// of the object, then puts back what was there.
class EnvSetting {
 public:
  EnvSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~EnvSetting() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }
  EnvSetting(const EnvSetting&) = delete;
  EnvSetting& operator=(const EnvSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// While it lives, no file of this process can grow past zero bytes: every
// write of a file's contents fails ("File too large") as on a data folder
// that cannot be written. A size limit binds root too, where a folder's
// mode would not; creating empty files (a lock's sidecar) still works.
class FileWritesFail {
 public:
  FileWritesFail();
  ~FileWritesFail();
  FileWritesFail(const FileWritesFail&) = delete;
  FileWritesFail& operator=(const FileWritesFail&) = delete;

 private:
  unsigned long long savedLimit_ = 0;
  void (*savedHandler_)(int) = nullptr;
};

// Runs a program with an argument vector (no shell), feeding stdin; returns
// the exit code (-1 when it could not run) and collects stdout.
int RunProgram(const std::vector<std::string>& argv, const std::string& stdinText,
               std::string* stdoutText, int timeoutMs = 60000);

// A loopback TCP port where nothing listens now (a peer binds it next, or a
// request finds it refused).
int FreeLoopbackPort();

// The percent-decoded value of one "&key=" of an HTTP request line
// ("GET /path?a=1&key=... HTTP/1.1"); "<none>" when the request has none.
std::string QueryValue(const std::string& requestLine, const std::string& key);

// The program's code page for one scope, as a run with that page would have
// it (the page follows the character set unless the setting names one).
class ScopedCodePage {
 public:
  explicit ScopedCodePage(int codePage);
  ~ScopedCodePage();
  ScopedCodePage(const ScopedCodePage&) = delete;
  ScopedCodePage& operator=(const ScopedCodePage&) = delete;

 private:
  int previous_;
};

}  // namespace testsupport
