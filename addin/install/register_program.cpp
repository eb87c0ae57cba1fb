// velmira-register-program PATH: the install step's entry for the
// mail-client add-in, as the system's installer writes it on Windows: the
// program's path as the value "Path" of HKEY_CURRENT_USER\Software\KZQ
// Software\Velmira! in the registry stand-in of the user who installs.
// `cmake --install` runs it from the build tree; it is not installed.
#include <cstdio>
#include <string>

#include "addin/host/registry.h"
#include "addin/registry_value.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] != '/') {
    std::fputs("usage: velmira-register-program /ABSOLUTE/PATH/OF/velmira\n", stderr);
    return 2;
  }
  const std::string path = argv[1];
  winreg::Registry registry(winreg::Registry::DefaultPath());
  const std::string key = winreg::JoinKey(winreg::kCurrentUser, dorvane::kProgramKey);
  const auto old = registry.Query(key, dorvane::kProgramPathValue);
  if (!registry.Apply({{key, dorvane::kProgramPathValue, winreg::Value::String(path)}})) {
    std::fprintf(stderr, "velmira-register-program: %s cannot be written\n", registry.Path().c_str());
    return 1;
  }
  // A path the user had registered before is replaced: say which.
  std::string was;
  if (old && old->type == winreg::kString && old->data != path) was = " (it named " + old->data + ")";
  std::printf("-- Registered %s for the mail-client add-in in %s%s\n", path.c_str(), registry.Path().c_str(),
              was.c_str());
  return 0;
}
