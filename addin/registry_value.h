#pragma once
// Reading one value of the registry stand-in as the add-in needs it: a
// string up to its first NUL, a 32-bit number, or nothing (no key, no
// value, or a value of any other type).
#include <cstdint>
#include <string>

#include "addin/host/registry.h"

namespace dorvane {

struct RegistryRead {
  enum Kind { kEmpty, kText, kNumber };
  Kind kind = kEmpty;
  std::string text;
  uint32_t number = 0;
  // The value as a text: the string, the number in decimal, or "".
  std::string AsText() const { return kind == kNumber ? std::to_string(number) : text; }
};

RegistryRead GetRegistryValue(const winreg::Registry& registry, const std::string& root, const std::string& subKey,
                              const std::string& name);

// Where the program's path is registered.
inline constexpr const char* kProgramKey = "Software\\KZQ Software\\Velmira!";
inline constexpr const char* kProgramPathValue = "Path";
// The add-in's own settings, beside it: the longest wait for the program,
// in seconds (a 32-bit number; default 600).
inline constexpr const char* kAddinSettingsKey = "Software\\KZQ Software\\Velmira!\\Outlook Interface";
inline constexpr const char* kWaitTimeoutValue = "WaitTimeoutSeconds";
inline constexpr uint32_t kDefaultWaitTimeoutSeconds = 600;

// The program's path as registered ("" when missing).
std::string ProgramPath(const winreg::Registry& registry);
// The wait's time-out in milliseconds.
int WaitTimeoutMs(const winreg::Registry& registry);

}  // namespace dorvane
