/*
 * Defines the program-wide flags and chooses the data folder. ResolveApplicationDir tries
 * $VELMIRA_HOME, then the executable's folder if writable, then $XDG_DATA_HOME, $HOME/.local/share
 * or /tmp with "velmira/" added, creating folders as needed. It then copies in any shipped files
 * the chosen folder lacks, taking them from ShippedDataDir.
 */
#include "common/globals.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/file_util.h"

std::string ApplicationDir;
bool DebugMode = false;
bool CommandLineMode = false;
bool SecondInstance = false;
int CommandLineResult = 0;
bool DirectLinkMode = false;
bool AppTerminating = false;
int GatewayCredits = 0;
std::string HelpTopic;

void ResetRunFlags() {
  DebugMode = false;
  CommandLineMode = false;
  SecondInstance = false;
  CommandLineResult = 0;
  DirectLinkMode = false;
  AppTerminating = false;
  GatewayCredits = 0;
  HelpTopic.clear();
}

namespace {

// An empty text becomes "/", and "a" becomes "a/"; a text already ending in '/' is returned
// unchanged.
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// mkdir -p with mode 0700 for the folders it creates.
bool MakeFolders(const std::string& dir) {
  std::string path;
  for (size_t i = 0; i < dir.size(); ++i) {
    path += dir[i];
    // Each prefix is made at a '/' and at the end, so "/a/b" makes "/a/" then "/a/b"; size > 1
    // skips the root "/" alone.
    if ((dir[i] == '/' || i + 1 == dir.size()) && path.size() > 1) {
      // An existing folder (EEXIST) is no failure; the stat below still rejects a plain file that
      // has the folder's name.
      if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st{};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsWritableFolder(const std::string& dir) {
  struct stat st{};
  return !dir.empty() && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK) == 0;
}

// Copies the shipped data files (the regular, non-executable files beside the
// program) that the folder does not have yet; a user's own files stay.
void FillWithShippedFiles(const std::string& from, const std::string& to) {
  DIR* dir = ::opendir(from.c_str());
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string source = from + name;
    struct stat st{};
    // Skips anything stat cannot read, anything that is not a regular file, and any file with an
    // execute bit, so the program itself is not copied.
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0111)) continue;
    if (!platform::FileExists(to + name)) platform::CopyFileOverwrite(source, to + name);
  }
  ::closedir(dir);
}

}  // namespace

std::string ResolveApplicationDir(const std::string& executableDir) {
  const std::string exeDir = WithSlash(executableDir);
  std::string dir;
  // An empty value counts as unset; a set folder is used even when it cannot be written, and the
  // result of MakeFolders is not checked.
  if (const char* home = std::getenv("VELMIRA_HOME"); home && *home) {
    dir = WithSlash(home);
    MakeFolders(dir);
  } else if (IsWritableFolder(exeDir)) {
    dir = exeDir;
  } else {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
      base = WithSlash(xdg);
    } else if (const char* userHome = std::getenv("HOME"); userHome && *userHome) {
      base = WithSlash(userHome) + ".local/share/";
    } else {
      base = "/tmp/";
    }
    dir = base + "velmira/";
    MakeFolders(dir);
  }
  const std::string shipped = ShippedDataDir(executableDir);
  // The paths are compared as texts, so when the chosen folder is the shipped one nothing is
  // copied onto itself.
  if (shipped != dir) FillWithShippedFiles(shipped, dir);
  return dir;
}

std::string ShippedDataDir(const std::string& executableDir) {
  const std::string exeDir = WithSlash(executableDir);
  // Installed, or a build tree, which lays its data files out the same way.
  const std::string installed = exeDir + "../share/velmira/";
  // Skins.DB is the marker file: without it the executable's folder is taken as the shipped one.
  if (platform::FileExists(installed + "Skins.DB")) return installed;
  return exeDir;
}
