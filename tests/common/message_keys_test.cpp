// The shipped language file must hold a line for every message key the
// program asks for, in every language it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> ShippedLines() {
  std::string bytes = ReadFile(fs::path(testsupport::SourceDir()) / "data" / "language.csv");
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Every message key the program's sources name: the literal handed to
// GetMsgText, and any literal of the key forms ("msgSomething", "m123") that
// is kept in a table or constant first. Tests are not scanned.
std::map<std::string, std::string> KeysUsedInSources() {
  static const std::regex kKeyLiteral(R"re("(msg[A-Z][A-Za-z0-9_]*|m[0-9]{3})")re");
  static const std::regex kMsgCall(R"re(GetMsgText\s*\(\s*"([^"]+)")re");
  std::map<std::string, std::string> keys;  // key -> where it was seen
  const fs::path root = testsupport::SourceDir();
  for (const char* folder : {"platform", "common", "storage", "encoding", "engine", "ui", "app",
                             "addin", "tools"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string text = ReadFile(entry.path());
      for (const std::regex* pattern : {&kKeyLiteral, &kMsgCall}) {
        for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
          keys.emplace((*it)[1].str(), fs::relative(entry.path(), root).string());
        }
      }
    }
  }
  return keys;
}

TEST(ShippedLanguageFile, HasALineForEveryMessageKeyTheSourcesUse) {
  std::set<std::string> shipped;
  for (const std::string& line : ShippedLines()) shipped.insert(Lower(line.substr(0, line.find(';'))));
  const auto used = KeysUsedInSources();
  for (const auto& [key, where] : used) {
    EXPECT_TRUE(shipped.count(Lower("msg->" + key)))
        << "message key " << key << " (used in " << where << ") has no line \"msg->" << key
        << ";...\" in data/language.csv";
  }
}

TEST(ShippedLanguageFile, EveryLineHoldsOneTextPerLanguageAndNoKeyTwice) {
  const auto lines = ShippedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Key;English;Deutsch");
  std::set<std::string> seen;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const auto columns = std::count(line.begin(), line.end(), ';');
    EXPECT_EQ(columns, 2) << "line " << i + 1 << " needs a key, an English and a German text: "
                          << line;
    const std::string key = line.substr(0, line.find(';'));
    EXPECT_NE(key.find("->"), std::string::npos) << "line " << i + 1 << ": " << line;
    EXPECT_TRUE(seen.insert(Lower(key)).second) << "key twice: " << key;
    if (Lower(key).rfind("msg->", 0) == 0) {
      EXPECT_EQ(line.find(";;"), std::string::npos) << "a message shows nothing without its text: " << line;
      EXPECT_NE(line.back(), ';') << "a message shows nothing without its text: " << line;
      // Addresses (the upload area's link among them) come from the settings,
      // so a text never names a host of its own.
      EXPECT_EQ(line.find("://"), std::string::npos) << "a message text holds an address: " << line;
    }
  }
}

}  // namespace
