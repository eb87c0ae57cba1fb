#pragma once
// The translator: texts of message keys, captions and hints in the language
// chosen, from "language.csv" (";"-separated, first line names the languages).
// A key missing from the file is added to it at once.
#include <memory>
#include <string>
#include <vector>

class TLanguage;
extern TLanguage* Language;

// The text of message key K (section "msg"); empty without a translator.
std::string GetMsgText(const std::string& key);
