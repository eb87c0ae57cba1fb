#pragma once
// How the mail client finds and loads its add-ins: the add-in entries under
// ...\Office\Outlook\Addins name a ProgID; the ProgID's CLSID names the
// class, whose InprocServer32 names the library. The library is opened by
// that path, its class factory asked for the add-in object, and the object
// connected. After the disconnection the object is released, and the
// library closed only when DllCanUnloadNow agrees.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/host/com_server.h"
#include "addin/host/object_model.h"
#include "addin/host/registry.h"

namespace mailhost {

struct RegisteredAddin {
  std::string progId;
  std::string friendlyName;
  std::string description;
  uint32_t loadBehavior = 0;
  std::string clsid;        // "" when the ProgID has no class
  std::string libraryPath;  // "" when the class has no in-process server
  bool LoadsAtStartup() const { return (loadBehavior & comhost::kLoadAtStartup) != 0; }
};

std::vector<RegisteredAddin> FindRegisteredAddins(const winreg::Registry& registry);

class LoadedAddin final : public comhost::AddInInstance {
 public:
  // Opens the library, gets the class factory and makes the add-in object;
  // null with error set when any step fails.
  static std::unique_ptr<LoadedAddin> Load(const RegisteredAddin& addin, std::string& error);
  ~LoadedAddin();  // disconnects when still connected; closes the library when it may
  LoadedAddin(const LoadedAddin&) = delete;
  LoadedAddin& operator=(const LoadedAddin&) = delete;

  std::string ProgId() const override { return addin_.progId; }
  const RegisteredAddin& Registration() const { return addin_; }

  comhost::HResult Connect(std::shared_ptr<mailclient::Application> application, int connectMode);
  // OnDisconnection, then the object is released.
  comhost::HResult Disconnect(int removeMode);
  bool Connected() const { return object_ != nullptr && connected_; }
  // DllCanUnloadNow.
  bool CanUnloadNow() const;
  // Closes the library when it may go; false (and it stays loaded) when not.
  bool Unload();
  void* Library() const { return library_; }

 private:
  LoadedAddin() = default;
  RegisteredAddin addin_;
  void* library_ = nullptr;
  comhost::AddinConnection* object_ = nullptr;
  bool connected_ = false;
};

// regsvr32's part: opens the library and calls DllRegisterServer (or
// DllUnregisterServer). error is set when it fails.
comhost::HResult RegisterServer(const std::string& libraryPath, bool unregister, std::string& error);

}  // namespace mailhost
