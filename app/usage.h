#pragma once
// The answers to "velmira --help" and "velmira --version": printed before
// anything else happens, so they touch no file.
#include <string>

// The usage: the grammar, the keywords, the exit codes, and where the data
// and the session log live (applicationDir, as it would be chosen now).
std::string UsageText(const std::string& applicationDir);
std::string VersionText();
