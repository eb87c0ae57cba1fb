#pragma once
// The add-in's message box: the text, one OK button, the add-in's title.
#include <string>

namespace dorvane {

inline constexpr const char* kBoxTitle = "KZQ Outlook Interface for Velmira";

void ShowAddinMessage(const std::string& utf8Text);

}  // namespace dorvane
