#pragma once
// The registry stand-in: one profile file, $XDG_CONFIG_HOME/velmira/registry.ini
// (default ~/.config/velmira/registry.ini), shared with the program's install
// step. Each key is a section named by its full path from the root key
// ("[HKEY_CURRENT_USER\Software\KZQ Software\Velmira!]"), each value an
// entry; "@" names a key's default value. Names compare without case, as
// the registry's do. Value texts follow the registry export format:
//   Path=/usr/bin/velmira        a string (as are quoted texts)
//   LoadBehavior=dword:00000003  a 32-bit number
//   Data=hex:01,02               binary; hex(N): any other type N (hex(1):
//                                a string given byte by byte, NUL included)
// A typed form that does not parse reads as a value of no known type.
// Several processes share the file: every write is one locked atomic replace.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace winreg {

inline constexpr uint32_t kNone = 0;
inline constexpr uint32_t kString = 1;
inline constexpr uint32_t kExpandString = 2;
inline constexpr uint32_t kBinary = 3;
inline constexpr uint32_t kDword = 4;
inline constexpr uint32_t kMultiString = 7;
inline constexpr uint32_t kQword = 11;

inline constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";
inline constexpr const char* kDefaultValueName = "@";

struct Value {
  uint32_t type = kString;
  std::string data;  // the raw bytes; a number is four bytes, low byte first
  bool operator==(const Value&) const = default;

  static Value String(std::string text) { return {kString, std::move(text)}; }
  static Value Dword(uint32_t number);
  uint32_t AsDword() const;  // 0 unless the data holds four bytes
};

// The value's text in the file, and back.
std::string EncodeValue(const Value& value);
Value DecodeValue(const std::string& text);

// "<root>\<sub-key>" without doubled or trailing backslashes.
std::string JoinKey(const std::string& root, const std::string& subKey);

class Registry {
 public:
  explicit Registry(std::string path);
  // $XDG_CONFIG_HOME/velmira/registry.ini, or ~/.config/velmira/registry.ini.
  static std::string DefaultPath();
  const std::string& Path() const { return path_; }

  // A key exists when it has values or a sub-key does.
  bool KeyExists(const std::string& key) const;
  std::optional<Value> Query(const std::string& key, const std::string& name) const;
  // The names of the key's direct sub-keys, in file order.
  std::vector<std::string> SubKeys(const std::string& key) const;

  // One change: a value set, or (without a value) deleted.
  struct Change {
    std::string key;
    std::string name;
    std::optional<Value> value;
  };
  // Every change of the call in one replace of the file (its folder is made
  // when missing). False when the file could not be written or a name was
  // refused (a key or value name with a line break, "]" in a key).
  bool Apply(const std::vector<Change>& changes);
  // Removes the keys with all their values and sub-keys, in one replace.
  bool DeleteTrees(const std::vector<std::string>& keys);
  bool DeleteTree(const std::string& key) { return DeleteTrees({key}); }

 private:
  std::string path_;
};

}  // namespace winreg
