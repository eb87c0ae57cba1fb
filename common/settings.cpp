#include "common/settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/globals.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/profile_file.h"

namespace {

const char kSection[] = "Settings";

}  // namespace

std::string SettingsPath() { return ApplicationDir + "velmira.ini"; }

std::string SettingText(const std::string& name, const std::string& defaultValue) {
  auto value = platform::ProfileFile(SettingsPath()).Read()->Get(kSection, name);
  return value ? *value : defaultValue;
}

int SettingInt(const std::string& name, int defaultValue) {
  auto value = platform::ProfileFile(SettingsPath()).Read()->Get(kSection, name);
  if (!value || value->empty()) return defaultValue;
  errno = 0;
  char* end = nullptr;
  long n = std::strtol(value->c_str(), &end, 10);
  // A value that is not a whole number keeps the default rather than reading as 0.
  if (errno != 0 || *end != '\0' || n < INT_MIN || n > INT_MAX) return defaultValue;
  return static_cast<int>(n);
}

bool SettingBool(const std::string& name, bool defaultValue) {
  auto value = platform::ProfileFile(SettingsPath()).Read()->Get(kSection, name);
  if (!value) return defaultValue;
  std::string v = platform::AnsiLowerCase(*value);
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  return defaultValue;
}

bool WriteSetting(const std::string& name, const std::string& value) {
  return platform::ProfileFile(SettingsPath()).WriteString(kSection, name, value);
}

int ConfiguredAnsiCodePage(int characterSet) {
  int page = SettingInt("AnsiCodePage", 0);
  if (page >= 1250 && page <= 1258) return page;
  return CharacterSetCodePage(characterSet);
}

int CharacterSetCodePage(int characterSet) {
  switch (characterSet) {
    case 5: return 1257;
    case 6: return 1251;
    case 7: return 1256;
    case 8: return 1253;
    case 9: return 1255;
    case 10: return 1254;
    default: return 1252;
  }
}
