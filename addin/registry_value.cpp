/*
 * Reads registry values in the form the add-in needs. GetRegistryValue types a single value, and
 * ProgramPath and WaitTimeoutMs read their settings through it.
 */
#include "addin/registry_value.h"

namespace dorvane {

RegistryRead GetRegistryValue(const winreg::Registry& registry, const std::string& root, const std::string& subKey,
                              const std::string& name) {
  RegistryRead read;
  const std::string key = winreg::JoinKey(root, subKey);
  if (!registry.KeyExists(key)) return read;
  const auto value = registry.Query(key, name);
  if (!value) return read;
  if (value->type == winreg::kString) {
    read.kind = RegistryRead::kText;
    // The string is cut at its first NUL, so a stored terminator and anything after it are
    // dropped.
    read.text = value->data.substr(0, value->data.find('\0'));
  } else if (value->type == winreg::kDword && value->data.size() == 4) {
    read.kind = RegistryRead::kNumber;
    read.number = value->AsDword();
  }
  return read;
}

std::string ProgramPath(const winreg::Registry& registry) {
  return GetRegistryValue(registry, winreg::kCurrentUser, kProgramKey, kProgramPathValue).AsText();
}

int WaitTimeoutMs(const winreg::Registry& registry) {
  const RegistryRead read = GetRegistryValue(registry, winreg::kCurrentUser, kAddinSettingsKey, kWaitTimeoutValue);
  // Worked values: a missing value or 0 gives 600 s, and 100000 is capped at 86400 s. The largest
  // result is therefore 86,400,000 ms, which fits an int.
  uint32_t seconds = read.kind == RegistryRead::kNumber ? read.number : kDefaultWaitTimeoutSeconds;
  if (seconds == 0) seconds = kDefaultWaitTimeoutSeconds;
  if (seconds > 24 * 3600) seconds = 24 * 3600;
  return static_cast<int>(seconds) * 1000;
}

}  // namespace dorvane
