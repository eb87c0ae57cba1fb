/*
 * Answers the program's file, message-box, dialog and operating-system questions on Linux. Boxes
 * and file dialogs go through platform::Ui(), and file facts through the platform file utilities.
 * The remaining answers come from the process's effective user id and its environment. When a
 * dialog returns an empty answer, its wrapper hands back the default path it was given.
 */
#include "common/system_helpers.h"

#include <glob.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/file_util.h"
#include "platform/system_facts.h"
#include "platform/ui_services.h"

bool FileFound(const std::string& path) { return platform::FileExists(path); }

long long GetFileSizeOf(const std::string& path) {
  // An empty path gives 0, as does a pattern that matches nothing or a glob error.
  if (path.empty()) return 0;
  std::string target = path;
  // A name holding any of *, ? or [ is taken as a glob pattern. GLOB_NOSORT leaves the listing
  // unsorted, so "first" is whatever order the directory search yields.
  if (path.find_first_of("*?[") != std::string::npos) {
    // A pattern: the first file that matches, as the directory search gives it.
    glob_t found{};
    if (::glob(path.c_str(), GLOB_NOSORT, nullptr, &found) != 0 || found.gl_pathc == 0) {
      ::globfree(&found);
      return 0;
    }
    target = found.gl_pathv[0];
    ::globfree(&found);
  }
  return platform::FileSizeOf(target, platform::Links::Follow);
}

void ShowMsgBox(void* owner, const std::string& caption, int kind, const std::string& text) {
  // Kind 0 shows the information icon, kinds 1 and 2 the warning icon, and any other kind no icon.
  // The box always has a single OK button and button language 0.
  unsigned icon = kind == 0 ? platform::kBoxIconInformation
                  : (kind == 1 || kind == 2) ? platform::kBoxIconWarning
                                             : 0u;
  platform::Ui().MessageBox(owner, caption, text, platform::kBoxOk | icon, 0);
}

int ShowMsgBoxEx(void* owner, const std::string& caption, unsigned flags, const std::string& text,
                 int buttonLanguage) {
  return platform::Ui().MessageBox(owner, caption, text, flags, buttonLanguage);
}

std::string SelectOpenFile(const std::string& filter, const std::string& defaultPath) {
  std::string chosen = platform::Ui().OpenFileDialog(filter, defaultPath);
  // A cancelled dialog returns defaultPath, so a caller cannot tell a cancel from choosing the
  // default.
  return chosen.empty() ? defaultPath : chosen;
}

std::string SelectSaveFile(const std::string& filter, const std::string& defaultPath,
                           const std::string& defaultExt, const std::string& title) {
  std::string chosen = platform::Ui().SaveFileDialog(filter, defaultPath, defaultExt, title);
  return chosen.empty() ? defaultPath : chosen;
}

std::string GetWindowsVersion() { return platform::Facts().OsVersion(); }

// Only the root user, with effective id 0, counts as administrator.
bool IsUserAdmin() { return ::geteuid() == 0; }

std::string GetAdminSuffix() { return IsUserAdmin() ? " (with Admin privileges)" : ""; }

// There is no program-files folder to read from: the documented empty answer.
std::string GetProgramFilesDir() { return ""; }

std::string GetProxyServer() {
  const char* value = std::getenv("http_proxy");
  // The lower-case variable wins; the upper-case one is read only when the first is unset or
  // empty.
  if (!value || !*value) value = std::getenv("HTTP_PROXY");
  if (!value || !*value) return "";
  std::string proxy = value;
  // host:port only: the scheme goes, and credentials never leave here.
  if (size_t scheme = proxy.find("://"); scheme != std::string::npos) proxy = proxy.substr(scheme + 3);
  if (size_t slash = proxy.find('/'); slash != std::string::npos) proxy = proxy.substr(0, slash);
  if (size_t at = proxy.rfind('@'); at != std::string::npos) proxy = proxy.substr(at + 1);
  return proxy;
}

// Browsers are started through platform::Ui().OpenUrl; there is no command
// line to report: the documented empty answer.
std::string GetDefaultBrowser() { return ""; }
