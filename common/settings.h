#pragma once
// Settings beyond the record "SYSTEM": the profile file "velmira.ini" in
// ApplicationDir, section [Settings]. A missing file or entry means the
// documented default. Every setting has one name and one default, declared
// where it is used through these accessors.
#include <string>

std::string SettingText(const std::string& name, const std::string& defaultValue);
int SettingInt(const std::string& name, int defaultValue);
bool SettingBool(const std::string& name, bool defaultValue);
// Writes a setting (tests and the configuration window).
bool WriteSetting(const std::string& name, const std::string& value);
std::string SettingsPath();  // ApplicationDir + "velmira.ini"

// The ANSI code page for the program's texts: the setting "AnsiCodePage"
// when it names one of 1250 to 1258; else the page that follows the
// configured character set (1257, 1251, 1256, 1253, 1255, 1254 for the sets
// 5 to 10, 1252 for every other set).
int ConfiguredAnsiCodePage(int characterSet);
// The page that follows a character set, without the setting.
int CharacterSetCodePage(int characterSet);
