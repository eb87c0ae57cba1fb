/*
 * Reads and writes named values in the "Settings" section of velmira.ini in ApplicationDir. Each
 * read builds a new ProfileFile and calls Read on it.
 */
#include "common/settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/globals.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/code_page_rule.h"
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
  // A missing key and an empty value both give the default.
  if (!value || value->empty()) return defaultValue;
  errno = 0;
  char* end = nullptr;
  // Base 10. Leading blanks are accepted, but "12abc" and "12 " fail the end test below. The range
  // test matters where long is wider than int.
  long n = std::strtol(value->c_str(), &end, 10);
  // A value that is not a whole number keeps the default rather than reading as 0.
  if (errno != 0 || *end != '\0' || n < INT_MIN || n > INT_MAX) return defaultValue;
  return static_cast<int>(n);
}

bool SettingBool(const std::string& name, bool defaultValue) {
  auto value = platform::ProfileFile(SettingsPath()).Read()->Get(kSection, name);
  if (!value) return defaultValue;
  std::string v = platform::AnsiLowerCase(*value);
  // The text is lower-cased first, so "TRUE" and "On" match; any other text, such as "2", keeps
  // the default.
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  return defaultValue;
}

bool WriteSetting(const std::string& name, const std::string& value) {
  return platform::ProfileFile(SettingsPath()).WriteString(kSection, name, value);
}

int ConfiguredAnsiCodePage(int characterSet) {
  // A missing AnsiCodePage setting is passed as 0.
  return platform::ChosenCodePage(SettingInt("AnsiCodePage", 0), characterSet);
}

int CharacterSetCodePage(int characterSet) {
  // The same choice as ConfiguredAnsiCodePage, with 0 in place of the AnsiCodePage setting.
  return platform::ChosenCodePage(0, characterSet);
}
