#include "common/application_dir.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// mkdir -p; the folders it makes get mode 0700.
bool MakeFolders(const std::string& dir, std::string& error) {
  std::string path;
  for (size_t i = 0; i < dir.size(); ++i) {
    path += dir[i];
    if ((dir[i] == '/' || i + 1 == dir.size()) && path.size() > 1) {
      if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = std::strerror(errno);
        return false;
      }
    }
  }
  struct stat st{};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "not a folder";
    return false;
  }
  return true;
}

std::vector<std::string> RegularFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st{};
    if (::stat((dir + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(d);
  return names;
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

bool PrepareApplicationDir(const std::string& dir, const std::string& shippedDir,
                           std::string& error) {
  if (dir.empty()) {
    error = "no home folder is known (set VELMIRA_HOME or HOME)";
    return false;
  }
  if (!MakeFolders(dir, error)) return false;
  // Messages and passwords live there: a folder that someone else can change
  // (one planted in /tmp) could hand the program links and FIFOs.
  if (const std::string problem = platform::PrivateFolderProblem(dir); !problem.empty()) {
    error = problem;
    return false;
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = std::strerror(errno);
    return false;
  }
  for (const std::string& name : RegularFilesIn(WithSlash(shippedDir))) {
    if (platform::FileExists(dir + name)) continue;
    if (!platform::CopyFileIfAbsent(WithSlash(shippedDir) + name, dir + name) &&
        !platform::FileExists(dir + name)) {
      error = "cannot copy " + name + " into it";
      return false;
    }
  }
  return true;
}
