#pragma once
// Record layouts of the record database: field descriptors, the ordered
// field list, and a record as the database handles it (one value per field
// name; names compare without case).
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

inline constexpr int kMaxFieldNameLength = 21;
inline constexpr int kMaxKeyLength = 31;  // keys handed to the database are cut to this
inline constexpr int kMaxRecordSize = 65520;
inline constexpr int kMaxRecords = 999;

class TDBFieldInfo {
 public:
  TDBFieldInfo(std::string name, uint16_t capacity)  // a string field
      : size(capacity), isString(true), name(std::move(name)) {}
  explicit TDBFieldInfo(std::string name)  // a 32-bit integer field
      : size(4), isString(false), name(std::move(name)) {}
  TDBFieldInfo(const TDBFieldInfo&) = default;
  TDBFieldInfo& operator=(const TDBFieldInfo&) = default;

  uint16_t size;  // capacity of a string field; integers take 4 bytes whatever it says
  bool isString;
  std::string name;

  // Bytes the field takes in a record: capacity + 1 for a string, 4 for an integer.
  int ByteSize() const { return isString ? size + 1 : 4; }
};

using TDBFieldList = std::vector<TDBFieldInfo>;

// Field names compare as ASCII without case.
struct FieldNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// A record in the database's hands: values by field name. A string field
// holds text, an integer field a number; a field the record does not hold
// reads as "" or 0.
class TDBRecord {
 public:
  using Value = std::variant<std::string, int32_t>;

  void SetString(const std::string& field, const std::string& value) { values_[field] = value; }
  void SetInt(const std::string& field, int32_t value) { values_[field] = value; }
  bool Has(const std::string& field) const { return values_.count(field) != 0; }
  std::string String(const std::string& field) const;
  int32_t Int(const std::string& field) const;
  void Clear() { values_.clear(); }
  const std::map<std::string, Value, FieldNameLess>& Values() const { return values_; }

 private:
  std::map<std::string, Value, FieldNameLess> values_;
};

// The numbered field names of the growing layouts: "Message[3]", "Member[0]".
std::string IndexedFieldName(const std::string& base, int index);
// The index of such a name with the given base (any case), -1 for another name.
int IndexOfFieldName(const std::string& name, const std::string& base);
