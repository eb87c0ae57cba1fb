#include "storage/field_list.h"

#include <algorithm>
#include <cctype>

bool FieldNameLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
  });
}

std::string TDBRecord::String(const std::string& field) const {
  auto it = values_.find(field);
  if (it == values_.end()) return "";
  if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  return std::to_string(std::get<int32_t>(it->second));
}

int32_t TDBRecord::Int(const std::string& field) const {
  auto it = values_.find(field);
  if (it == values_.end()) return 0;
  if (const int32_t* n = std::get_if<int32_t>(&it->second)) return *n;
  return 0;
}

std::string IndexedFieldName(const std::string& base, int index) {
  return base + "[" + std::to_string(index) + "]";
}
