#pragma once
// The COM-style contract between the mail client (the host) and an
// in-process add-in server (a shared library):
// - the server exports four C entry points: DllRegisterServer and
//   DllUnregisterServer write and remove its registration entries,
//   DllGetClassObject hands out the class factory of a class id, and
//   DllCanUnloadNow tells whether the host may unload the library;
// - objects are reference counted (AddRef/Release) and found by interface
//   id (QueryInterface); an object made by the server is destroyed by the
//   server's own code, so the library stays loaded until it says it may go;
// - an add-in object implements AddinConnection, the mail client's add-in
//   connection interface.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "addin/host/object_model.h"

namespace comhost {

using HResult = int32_t;
inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;
inline constexpr HResult kNoInterface = static_cast<HResult>(0x80004002);
inline constexpr HResult kPointer = static_cast<HResult>(0x80004003);
inline constexpr HResult kFail = static_cast<HResult>(0x80004005);
inline constexpr HResult kNoAggregation = static_cast<HResult>(0x80040110);
inline constexpr HResult kClassNotAvailable = static_cast<HResult>(0x80040111);
inline constexpr HResult kSelfRegClass = static_cast<HResult>(0x80040201);
inline bool Succeeded(HResult r) { return r >= 0; }

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};
  bool operator==(const Guid&) const = default;

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, as the registry holds it.
  std::string ToString() const {
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3,
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return text;
  }
  // Reads the form above (either case); false for anything else.
  static bool Parse(const std::string& text, Guid& out) {
    unsigned d[11];
    char close = 0;
    if (text.size() != 38 ||
        std::sscanf(text.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x%c", &d[0], &d[1], &d[2], &d[3], &d[4],
                    &d[5], &d[6], &d[7], &d[8], &d[9], &d[10], &close) != 12 ||
        close != '}')
      return false;
    out.data1 = d[0];
    out.data2 = static_cast<uint16_t>(d[1]);
    out.data3 = static_cast<uint16_t>(d[2]);
    for (int i = 0; i < 8; ++i) out.data4[i] = static_cast<uint8_t>(d[3 + i]);
    return true;
  }
};

inline constexpr Guid kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kIidAddinConnection = {0xB65AD801, 0xABAF, 0x11D0, {0xBB, 0x8B, 0x00, 0xA0, 0xC9, 0x0F, 0x27, 0x44}};

class Unknown {
 public:
  virtual HResult QueryInterface(const Guid& iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~Unknown() = default;
};

class ClassFactory : public Unknown {
 public:
  virtual HResult CreateInstance(Unknown* outer, const Guid& iid, void** out) = 0;
  virtual HResult LockServer(bool lock) = 0;

 protected:
  ~ClassFactory() = default;
};

// How the mail client connected or disconnects an add-in.
inline constexpr int kConnectAfterStartup = 0;
inline constexpr int kConnectStartup = 1;
inline constexpr int kDisconnectHostShutdown = 0;
inline constexpr int kDisconnectUserClosed = 1;

// The host's record of one loaded add-in.
class AddInInstance {
 public:
  virtual std::string ProgId() const = 0;

 protected:
  ~AddInInstance() = default;
};

class AddinConnection : public Unknown {
 public:
  virtual HResult OnConnection(std::shared_ptr<mailclient::Application> application, int connectMode,
                               AddInInstance& addInInst) = 0;
  virtual HResult OnDisconnection(int removeMode) = 0;
  virtual HResult OnAddInsUpdate() = 0;
  virtual HResult OnStartupComplete() = 0;
  virtual HResult OnBeginShutdown() = 0;

 protected:
  ~AddinConnection() = default;
};

// The entry points, by name and type.
inline constexpr const char* kDllRegisterServer = "DllRegisterServer";
inline constexpr const char* kDllUnregisterServer = "DllUnregisterServer";
inline constexpr const char* kDllGetClassObject = "DllGetClassObject";
inline constexpr const char* kDllCanUnloadNow = "DllCanUnloadNow";
using RegisterServerFn = HResult (*)();
using GetClassObjectFn = HResult (*)(const Guid* clsid, const Guid* iid, void** out);
using CanUnloadNowFn = HResult (*)();

// Registry keys the registration uses (all under HKEY_CURRENT_USER: a
// per-user registration, which the host reads as the class registry).
inline constexpr const char* kClassesKey = "HKEY_CURRENT_USER\\Software\\Classes";
inline constexpr const char* kOutlookAddinsKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\Outlook\\Addins";
// Bit of LoadBehavior: load the add-in when the mail client starts.
inline constexpr uint32_t kLoadAtStartup = 2;

}  // namespace comhost
