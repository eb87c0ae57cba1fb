/*
 * Maps registry keys and values onto one profile file, with each key a section and each value an
 * entry whose text is written in the registry export format. EncodeValue and DecodeValue turn
 * values into that text and back. The reading methods parse the file afresh on every call. Apply
 * and DeleteTrees make all their changes inside one ProfileFile::Edit callback. A section counts
 * as a sub-key when its name starts with the key, ignoring case, followed by a backslash.
 */
#include "addin/host/registry.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"

namespace winreg {

namespace {

// Only ASCII letters are folded, so UTF-8 bytes pass through unchanged and the result does not
// depend on the locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "01,ab, 00" to bytes; false for anything that is not pairs of hex digits.
bool ParseHexBytes(const std::string& text, std::string& bytes) {
  bytes.clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skipBlanks();
  // A text that is empty or only blanks gives zero bytes and succeeds, so "hex:" alone decodes to
  // an empty binary value.
  if (i == text.size()) return true;
  for (;;) {
    skipBlanks();
    // Each byte needs exactly two digits. "01,ab" gives the bytes 0x01 and 0xab, while a trailing
    // comma in "01," reaches this check with too few characters left and fails.
    if (i + 2 > text.size()) return false;
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
    skipBlanks();
    if (i == text.size()) return true;
    if (text[i] != ',') return false;
    ++i;
  }
}

// Writes lowercase digit pairs joined by commas with no blanks, which ParseHexBytes reads back
// exactly.
std::string HexBytes(const std::string& bytes) {
  std::string out;
  char pair[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
    if (i) out += ',';
    out += pair;
  }
  return out;
}

// A string that reads back unchanged when written bare.
bool PlainString(const std::string& text) {
  if (text.empty()) return true;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  // A text that fails any of these checks is written by EncodeValue as hex(1): followed by its
  // bytes.
  if (text.front() == ' ' || text.back() == ' ' || text.front() == '"' || text.back() == '"') return false;
  // A text starting with a typed prefix would decode as that type, so it must go byte by byte too.
  return !StartsWithNoCase(text, "dword:") && !StartsWithNoCase(text, "hex:") && !StartsWithNoCase(text, "hex(");
}

bool IsSubKeyOf(const std::string& section, const std::string& key) {
  // At least one character must follow the backslash, so "A\B" is a sub-key of "a", but "A\" is
  // not.
  return section.size() > key.size() + 1 && StartsWithNoCase(section, key) && section[key.size()] == '\\';
}

}  // namespace

Value Value::Dword(uint32_t number) {
  std::string data(4, '\0');
  // Low byte first, so 3 is stored as the bytes 03 00 00 00.
  for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return {kDword, data};
}

uint32_t Value::AsDword() const {
  if (data.size() != 4) return 0;
  uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(data[i]);
  return n;
}

std::string EncodeValue(const Value& value) {
  // A dword whose data is not four bytes falls through to the hex(4): form.
  if (value.type == kDword && value.data.size() == 4) {
    char text[16];
    std::snprintf(text, sizeof text, "dword:%08x", value.AsDword());
    return text;
  }
  if (value.type == kString && PlainString(value.data)) return value.data;
  if (value.type == kBinary) return "hex:" + HexBytes(value.data);
  char prefix[24];
  std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
  return prefix + HexBytes(value.data);
}

Value DecodeValue(const std::string& text) {
  if (StartsWithNoCase(text, "dword:")) {
    const std::string digits = text.substr(6);
    uint32_t n = 0;
    // At most eight digits, so the number fits in 32 bits. A bad digit still adds 0, but the text
    // then decodes as kNone and is kept unchanged.
    bool ok = !digits.empty() && digits.size() <= 8;
    for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) ok = false;
      n = n * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
    }
    return ok ? Value::Dword(n) : Value{kNone, text};
  }
  if (StartsWithNoCase(text, "hex:")) {
    std::string bytes;
    return ParseHexBytes(text.substr(4), bytes) ? Value{kBinary, bytes} : Value{kNone, text};
  }
  if (StartsWithNoCase(text, "hex(")) {
    const size_t close = text.find("):");
    uint32_t type = 0;
    // Between one and eight type digits: a close at 4 means "hex():", and a close at 12 allows
    // eight digits. "hex(1):41,00" gives type 1 with two bytes.
    bool ok = close != std::string::npos && close > 4 && close <= 12;
    for (size_t i = 4; ok && i < close; ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) ok = false;
      type = type * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
    }
    std::string bytes;
    if (ok && ParseHexBytes(text.substr(close + 2), bytes)) return {type, bytes};
    return {kNone, text};
  }
  // Any other text is taken as a string exactly as it stands.
  return Value::String(text);
}

std::string JoinKey(const std::string& root, const std::string& subKey) {
  std::string key = root;
  size_t from = 0;
  while (from < subKey.size() && subKey[from] == '\\') ++from;
  std::string rest = subKey.substr(from);
  while (!rest.empty() && rest.back() == '\\') rest.pop_back();
  if (!rest.empty()) key += "\\" + rest;
  return key;
}

Registry::Registry(std::string path) : path_(std::move(path)) {}

std::string Registry::DefaultPath() {
  std::string base;
  // An empty variable counts as unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    base = "/tmp";
  }
  if (base.back() != '/') base += '/';
  return base + "velmira/registry.ini";
}

bool Registry::KeyExists(const std::string& key) const {
  const auto data = platform::ProfileFile(path_).Read();
  // A key with no section of its own still exists when some section lies under it.
  if (data->HasSection(key)) return true;
  for (const auto& section : data->SectionNames())
    if (IsSubKeyOf(section, key)) return true;
  return false;
}

std::optional<Value> Registry::Query(const std::string& key, const std::string& name) const {
  const auto data = platform::ProfileFile(path_).Read();
  const auto text = data->Get(key, name);
  if (!text) return std::nullopt;
  return DecodeValue(*text);
}

std::vector<std::string> Registry::SubKeys(const std::string& key) const {
  const auto data = platform::ProfileFile(path_).Read();
  std::vector<std::string> names;
  for (const auto& section : data->SectionNames()) {
    if (!IsSubKeyOf(section, key)) continue;
    std::string name = section.substr(key.size() + 1);
    // Only the first path part is kept, so "K\A\B" lists "A".
    name = name.substr(0, name.find('\\'));
    bool known = false;
    // The comparison ignores case, so "a" and "A" are listed once, under the spelling seen first.
    for (const auto& n : names) known = known || (n.size() == name.size() && StartsWithNoCase(n, name));
    if (!known && !name.empty()) names.push_back(name);
  }
  return names;
}

bool Registry::Apply(const std::vector<Change>& changes) {
  // The directory part runs up to and including the last slash. A path without a slash gives an
  // empty directory, and nothing is made.
  const std::string dir = path_.substr(0, path_.rfind('/') + 1);
  if (!dir.empty() && !platform::MakeDirectories(dir)) return false;
  bool refused = false;
  const bool written = platform::ProfileFile(path_).Edit([&](platform::ProfileData& data) {
    for (const auto& change : changes) {
      if (change.value) {
        const std::string text = EncodeValue(*change.value);
        // The callback stops at the first refused name and returns false. The separate refused
        // flag makes Apply report failure whatever Edit returns.
        if (!platform::ProfileData::ValidNames(change.key, change.name, text)) {
          refused = true;
          return false;
        }
        data.Set(change.key, change.name, text);
      } else {
        data.DeleteEntry(change.key, change.name);
      }
    }
    return true;
  });
  return written && !refused;
}

bool Registry::DeleteTrees(const std::vector<std::string>& keys) {
  return platform::ProfileFile(path_).Edit([&](platform::ProfileData& data) {
    for (const auto& key : keys) {
      // Every section under the key is removed, then the key's own section.
      for (const auto& section : data.SectionNames())
        if (IsSubKeyOf(section, key)) data.DeleteSection(section);
      data.DeleteSection(key);
    }
    return true;
  });
}

}  // namespace winreg
