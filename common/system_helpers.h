#pragma once
// File, box and dialog wrappers and the operating-system questions, with
// their Linux answers. Boxes go through platform::Ui().
#include <string>
#include "platform/wait.h"  // WaitMs

bool FileFound(const std::string& path);
long long GetFileSizeOf(const std::string& path);

void ShowMsgBox(void* owner, const std::string& caption, int kind, const std::string& text);
int ShowMsgBoxEx(void* owner, const std::string& caption, unsigned flags, const std::string& text,
                 int buttonLanguage);
std::string SelectOpenFile(const std::string& filter, const std::string& defaultPath);
std::string SelectSaveFile(const std::string& filter, const std::string& defaultPath,
                           const std::string& defaultExt, const std::string& title);

std::string GetWindowsVersion();
bool IsUserAdmin();
std::string GetAdminSuffix();
std::string GetProgramFilesDir();
std::string GetProxyServer();
std::string GetDefaultBrowser();
