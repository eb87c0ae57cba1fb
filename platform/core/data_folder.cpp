#include "platform/core/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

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

std::string ProgramDataFolder() {
  if (const std::string home = Env("VELMIRA_HOME"); !home.empty()) return WithSlash(home);
  if (const std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return WithSlash(xdg) + "velmira/";
  const std::string home = UserHome();
  return home.empty() ? std::string() : WithSlash(home) + ".local/share/velmira/";
}

}  // namespace platform
