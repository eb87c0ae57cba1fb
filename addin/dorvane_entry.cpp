// The library's four entry points, the only symbols it exports.
#include <dlfcn.h>

#include "addin/addin_module.h"
#include "addin/connect.h"
#include "addin/host/com_server.h"
#include "addin/registration.h"
#include "platform/core/file_util.h"

#define DORVANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The path of this library, as the class registration names it: absolute,
// so the mail client finds it from any working folder.
std::string LibraryPath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&LibraryPath), &info) == 0 || !info.dli_fname) return "";
  return platform::AbsolutePath(info.dli_fname);
}

}  // namespace

DORVANE_EXPORT comhost::HResult DllRegisterServer() {
  const std::string path = LibraryPath();
  winreg::Registry registry(winreg::Registry::DefaultPath());
  if (path.empty() || !dorvane::RegisterAddin(registry, path)) return comhost::kSelfRegClass;
  return comhost::kOk;
}

DORVANE_EXPORT comhost::HResult DllUnregisterServer() {
  winreg::Registry registry(winreg::Registry::DefaultPath());
  return dorvane::UnregisterAddin(registry) ? comhost::kOk : comhost::kSelfRegClass;
}

DORVANE_EXPORT comhost::HResult DllGetClassObject(const comhost::Guid* clsid, const comhost::Guid* iid, void** out) {
  if (!clsid || !iid || !out) return comhost::kPointer;
  *out = nullptr;
  if (!(*clsid == dorvane::kClsidConnect)) return comhost::kClassNotAvailable;
  return dorvane::ConnectFactory().QueryInterface(*iid, out);
}

DORVANE_EXPORT comhost::HResult DllCanUnloadNow() {
  return dorvane::AddinModule::Instance().CanUnload() ? comhost::kOk : comhost::kFalse;
}
