#include "common/application_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/file_util.h"

namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string UserHome() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

}  // namespace

std::string ChooseApplicationDir() {
  if (const std::string home = Env("VELMIRA_HOME"); !home.empty()) return WithSlash(home);
  if (const std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty())
    return WithSlash(xdg) + "velmira/";
  const std::string home = UserHome();
  return home.empty() ? std::string() : WithSlash(home) + ".local/share/velmira/";
}

std::string ShippedDataDir(const std::string& executableDir) {
  return WithSlash(executableDir) + "../share/velmira/";
}

bool PrepareApplicationDir(const std::string& dir, const std::string& shippedDir, std::string& error,
                           std::vector<std::string>* notices) {
  if (dir.empty()) {
    error = "no home folder is known (set VELMIRA_HOME or HOME)";
    return false;
  }
  // The folders it makes get mode 0700.
  if (!platform::MakeDirectories(dir, 0700)) {
    error = platform::LastFileError();
    return false;
  }
  // Messages and passwords live there: a folder that someone else can change
  // (one planted in /tmp) could hand the program links and FIFOs.
  if (const std::string problem = platform::PrivateFolderProblem(dir); !problem.empty()) {
    error = problem;
    return false;
  }
  if (!platform::IsWritableDirectory(dir)) {
    error = platform::LastFileError();
    return false;
  }
  for (const platform::FolderFile& file : platform::RegularFilesIn(WithSlash(shippedDir))) {
    const std::string& name = file.name;
    const std::string path = dir + name;
    if (platform::FileExists(path)) continue;
    std::string problem;
    if (platform::PathExists(path)) {
      problem = platform::RegularFileProblem(path, platform::Links::Refuse);
    } else if (!platform::CopyFileIfAbsent(WithSlash(shippedDir) + name, path) && !platform::FileExists(path)) {
      problem = platform::PathExists(path) ? platform::RegularFileProblem(path, platform::Links::Refuse)
                                           : "\"" + path + "\" could not be copied in from " + shippedDir;
    }
    if (!problem.empty() && notices)
      notices->push_back("The shipped file " + name + " is not used: " + problem);
  }
  return true;
}
