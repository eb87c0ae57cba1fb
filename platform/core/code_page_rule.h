#pragma once
// Which ANSI code page the program's texts are in: the one rule, shared by
// the program and the mail-client add-in, so the add-in's lines in the
// session log are in the page of the program's own.
namespace platform {

// ansiCodePageSetting when it names one of 1250 to 1258 (the setting
// "AnsiCodePage"; 0 when unset); else the page that follows the configured
// character set: 1257, 1251, 1256, 1253, 1255, 1254 for the sets 5 to 10,
// 1252 for every other set.
int ChosenCodePage(int ansiCodePageSetting, int characterSet);

}  // namespace platform
