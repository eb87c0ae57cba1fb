#include "addin/registration.h"

namespace dorvane {

namespace {

std::string ClassKey() { return std::string(comhost::kClassesKey) + "\\CLSID\\" + kClsidConnect.ToString(); }
std::string ProgIdKey() { return std::string(comhost::kClassesKey) + "\\" + kProgId; }
std::string AddinKey() { return std::string(comhost::kOutlookAddinsKey) + "\\" + kProgId; }

}  // namespace

bool RegisterAddin(winreg::Registry& registry, const std::string& libraryPath) {
  using winreg::Value;
  const std::string clsid = kClsidConnect.ToString();
  return registry.Apply({
      {ProgIdKey(), winreg::kDefaultValueName, Value::String(kProgId)},
      {ProgIdKey() + "\\CLSID", winreg::kDefaultValueName, Value::String(clsid)},
      {ClassKey(), winreg::kDefaultValueName, Value::String(kProgId)},
      {ClassKey() + "\\InprocServer32", winreg::kDefaultValueName, Value::String(libraryPath)},
      {ClassKey() + "\\InprocServer32", "ThreadingModel", Value::String("Apartment")},
      {ClassKey() + "\\ProgID", winreg::kDefaultValueName, Value::String(kProgId)},
      {AddinKey(), "FriendlyName", Value::String(kFriendlyName)},
      {AddinKey(), "Description", Value::String(kDescription)},
      {AddinKey(), "LoadBehavior", Value::Dword(kLoadBehavior)},
  });
}

bool UnregisterAddin(winreg::Registry& registry) {
  return registry.DeleteTrees({AddinKey(), ClassKey(), ProgIdKey()});
}

}  // namespace dorvane
