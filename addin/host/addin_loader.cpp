/*
 * Walks the registry from each add-in entry to its class and library, and manages one loaded
 * add-in through load, connect, disconnect and unload. Load opens the library, asks
 * DllGetClassObject for the class factory and the factory for the add-in object, then releases the
 * factory. The object must be released before Unload can close the library, and the library's
 * DllCanUnloadNow has the last word. RegisterServer makes a one-off register or unregister call
 * the same way.
 */
#include "addin/host/addin_loader.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/core/file_util.h"

namespace mailhost {

namespace {

std::string Text(const winreg::Registry& registry, const std::string& key, const std::string& name) {
  const auto value = registry.Query(key, name);
  if (!value || value->type != winreg::kString) return "";
  // String data may carry a terminating NUL, so everything from the first NUL on is cut off.
  return value->data.substr(0, value->data.find('\0'));
}

std::string Hex(comhost::HResult r) {
  char text[16];
  // Printed as unsigned, so a negative failure code shows as eight hex digits; "0x" plus eight
  // digits and the NUL fit the buffer.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(r));
  return text;
}

std::string DlError() {
  const char* e = ::dlerror();
  return e ? e : "unknown error";
}

}  // namespace

std::vector<RegisteredAddin> FindRegisteredAddins(const winreg::Registry& registry) {
  std::vector<RegisteredAddin> found;
  for (const auto& progId : registry.SubKeys(comhost::kOutlookAddinsKey)) {
    RegisteredAddin addin;
    const std::string key = std::string(comhost::kOutlookAddinsKey) + "\\" + progId;
    addin.progId = progId;
    addin.friendlyName = Text(registry, key, "FriendlyName");
    addin.description = Text(registry, key, "Description");
    if (const auto behavior = registry.Query(key, "LoadBehavior"); behavior && behavior->type == winreg::kDword)
      addin.loadBehavior = behavior->AsDword();
    const std::string classes = comhost::kClassesKey;
    // The class is the default value of the ProgID's CLSID subkey; without one, the library lookup
    // is skipped and libraryPath stays empty.
    addin.clsid = Text(registry, classes + "\\" + progId + "\\CLSID", winreg::kDefaultValueName);
    if (!addin.clsid.empty())
      addin.libraryPath =
          Text(registry, classes + "\\CLSID\\" + addin.clsid + "\\InprocServer32", winreg::kDefaultValueName);
    // Entries are kept even when incomplete, so that Load can report what is missing.
    found.push_back(addin);
  }
  return found;
}

std::unique_ptr<LoadedAddin> LoadedAddin::Load(const RegisteredAddin& addin, std::string& error) {
  comhost::Guid clsid;
  if (!comhost::Guid::Parse(addin.clsid, clsid)) {
    error = addin.progId + ": no class is registered";
    return nullptr;
  }
  if (addin.libraryPath.empty()) {
    error = addin.progId + ": the class has no in-process server";
    return nullptr;
  }
  std::unique_ptr<LoadedAddin> loaded(new LoadedAddin);
  loaded->addin_ = addin;
  loaded->library_ = ::dlopen(addin.libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  // On this and each later failure the unique_ptr is destroyed; its destructor has no object to
  // disconnect and closes the library only if DllCanUnloadNow allows it.
  if (!loaded->library_) {
    error = addin.progId + ": " + DlError();
    return nullptr;
  }
  auto getClassObject =
      reinterpret_cast<comhost::GetClassObjectFn>(::dlsym(loaded->library_, comhost::kDllGetClassObject));
  if (!getClassObject) {
    error = addin.progId + ": the library has no " + comhost::kDllGetClassObject;
    return nullptr;
  }
  void* factoryPointer = nullptr;
  comhost::HResult r = getClassObject(&clsid, &comhost::kIidClassFactory, &factoryPointer);
  if (!comhost::Succeeded(r) || !factoryPointer) {
    error = addin.progId + ": no class factory (" + Hex(r) + ")";
    return nullptr;
  }
  auto* factory = static_cast<comhost::ClassFactory*>(factoryPointer);
  void* objectPointer = nullptr;
  r = factory->CreateInstance(nullptr, comhost::kIidAddinConnection, &objectPointer);
  // The factory is released whatever CreateInstance returned; the created object holds its own
  // reference.
  factory->Release();
  if (!comhost::Succeeded(r) || !objectPointer) {
    error = addin.progId + ": the add-in object could not be made (" + Hex(r) + ")";
    return nullptr;
  }
  loaded->object_ = static_cast<comhost::AddinConnection*>(objectPointer);
  return loaded;
}

LoadedAddin::~LoadedAddin() {
  if (object_) Disconnect(comhost::kDisconnectHostShutdown);
  Unload();
}

comhost::HResult LoadedAddin::Connect(std::shared_ptr<mailclient::Application> application, int connectMode) {
  if (!object_) return comhost::kFail;
  // The loader passes itself as the add-in instance, so the add-in can read the ProgID through it.
  const comhost::HResult r = object_->OnConnection(std::move(application), connectMode, *this);
  connected_ = comhost::Succeeded(r);
  return r;
}

comhost::HResult LoadedAddin::Disconnect(int removeMode) {
  if (!object_) return comhost::kOk;
  comhost::HResult r = comhost::kOk;
  // OnDisconnection goes only to an object whose connection succeeded, but the object is released
  // either way.
  if (connected_) r = object_->OnDisconnection(removeMode);
  connected_ = false;
  object_->Release();
  object_ = nullptr;
  return r;
}

bool LoadedAddin::CanUnloadNow() const {
  if (!library_) return true;
  auto canUnload = reinterpret_cast<comhost::CanUnloadNowFn>(::dlsym(library_, comhost::kDllCanUnloadNow));
  // A library without DllCanUnloadNow counts as always unloadable.
  return !canUnload || canUnload() == comhost::kOk;
}

bool LoadedAddin::Unload() {
  if (!library_) return true;
  // While the object is held, the library stays open, since the object's code lives in it.
  if (object_ || !CanUnloadNow()) return false;
  ::dlclose(library_);
  library_ = nullptr;
  return true;
}

comhost::HResult RegisterServer(const std::string& libraryPath, bool unregister, std::string& error) {
  // A relative path would make dlopen search the library path, and the
  // library register a name that means nothing from another folder.
  const std::string path = platform::AbsolutePath(libraryPath);
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    error = DlError();
    return comhost::kFail;
  }
  const char* name = unregister ? comhost::kDllUnregisterServer : comhost::kDllRegisterServer;
  auto entry = reinterpret_cast<comhost::RegisterServerFn>(::dlsym(library, name));
  comhost::HResult r = comhost::kFail;
  if (!entry) {
    error = std::string("the library has no ") + name;
  } else {
    r = entry();
    if (!comhost::Succeeded(r)) error = std::string(name) + " failed (" + Hex(r) + ")";
  }
  auto canUnload = reinterpret_cast<comhost::CanUnloadNowFn>(::dlsym(library, comhost::kDllCanUnloadNow));
  // The library is closed only when it has no DllCanUnloadNow or that call returns kOk.
  if (!canUnload || canUnload() == comhost::kOk) ::dlclose(library);
  return r;
}

}  // namespace mailhost
