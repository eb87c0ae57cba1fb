/*
 * Writes and removes the registry entries that make the mail client load the add-in: the ProgID,
 * the class with its in-process server, and the add-in entry. RegisterAddin puts every change into
 * one Apply call. It adds the program's path only when no usable path is registered.
 * UnregisterAddin deletes the three key trees with their sub-keys.
 */
#include "addin/registration.h"

#include <unistd.h>

#include <vector>

#include "addin/registry_value.h"
#include "platform/core/file_util.h"

namespace dorvane {

namespace {

// The class key's name ends with the Connect class id in its string form.
std::string ClassKey() { return std::string(comhost::kClassesKey) + "\\CLSID\\" + kClsidConnect.ToString(); }
std::string ProgIdKey() { return std::string(comhost::kClassesKey) + "\\" + kProgId; }
std::string AddinKey() { return std::string(comhost::kOutlookAddinsKey) + "\\" + kProgId; }

}  // namespace

std::string ProgramBesideLibrary(const std::string& libraryPath) {
  const std::string folder = platform::DirectoryOf(libraryPath);
  // Each relative path is tried in order against the library's folder. The first one that names an
  // existing file this process may execute wins.
  for (const char* relative : {VELMIRA_PROGRAM_FROM_ADDIN, "../app/velmira"}) {
    const std::string program = platform::AbsolutePath(folder + relative);
    if (platform::FileExists(program) && ::access(program.c_str(), X_OK) == 0) return program;
  }
  return "";
}

bool RegisterAddin(winreg::Registry& registry, const std::string& libraryPath) {
  using winreg::Value;
  const std::string clsid = kClsidConnect.ToString();
  std::vector<winreg::Registry::Change> changes = {
      {ProgIdKey(), winreg::kDefaultValueName, Value::String(kProgId)},
      {ProgIdKey() + "\\CLSID", winreg::kDefaultValueName, Value::String(clsid)},
      {ClassKey(), winreg::kDefaultValueName, Value::String(kProgId)},
      {ClassKey() + "\\InprocServer32", winreg::kDefaultValueName, Value::String(libraryPath)},
      {ClassKey() + "\\InprocServer32", "ThreadingModel", Value::String("Apartment")},
      {ClassKey() + "\\ProgID", winreg::kDefaultValueName, Value::String(kProgId)},
      {AddinKey(), "FriendlyName", Value::String(kFriendlyName)},
      {AddinKey(), "Description", Value::String(kDescription)},
      {AddinKey(), "LoadBehavior", Value::Dword(kLoadBehavior)},
  };
  // A program registered before (by the install step, or by hand) stays.
  const std::string registered = ProgramPath(registry);
  // A registered path counts as missing when it is empty or names no file. In that case, and only
  // if a program lies beside the library, its path joins the same batch of changes.
  const bool programMissing = registered.empty() || !platform::FileExists(registered);
  if (const std::string program = ProgramBesideLibrary(libraryPath); programMissing && !program.empty())
    changes.push_back({winreg::JoinKey(winreg::kCurrentUser, kProgramKey), kProgramPathValue, Value::String(program)});
  return registry.Apply(changes);
}

bool UnregisterAddin(winreg::Registry& registry) {
  // The three trees go in a single call, and its success is the result.
  return registry.DeleteTrees({AddinKey(), ClassKey(), ProgIdKey()});
}

}  // namespace dorvane
