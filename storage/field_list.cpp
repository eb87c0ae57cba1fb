/*
 * Gives ASCII case-blind ordering of field names, typed reads of a record's values, and the
 * building and parsing of numbered field names such as "Member[0]". FieldNameLess and
 * IndexOfFieldName both compare through Fold.
 */
#include "storage/field_list.h"

#include <algorithm>

namespace {

// Field names are ASCII: folding needs no locale.
inline unsigned char Fold(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 32) : b;
}

}  // namespace

// Compares folded bytes up to the shorter length; on an equal prefix the shorter name sorts first,
// so "MEMBER" comes before "member[0]".
bool FieldNameLess::operator()(const std::string& a, const std::string& b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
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
  // A field that holds text reads as 0; its text is not parsed.
  return 0;
}

std::string IndexedFieldName(const std::string& base, int index) {
  return base + "[" + std::to_string(index) + "]";
}

int IndexOfFieldName(const std::string& name, const std::string& base) {
  // The shortest match is base, "[", one digit and "]", so "Member[]" gives -1.
  if (name.size() < base.size() + 3 || name.back() != ']') return -1;
  for (size_t i = 0; i < base.size(); ++i)
    if (Fold(name[i]) != Fold(base[i])) return -1;
  if (name[base.size()] != '[') return -1;
  int index = 0;
  for (size_t i = base.size() + 1; i + 1 < name.size(); ++i) {
    // Stopping once index passes 100000 keeps index * 10 + 9 well inside int range.
    if (name[i] < '0' || name[i] > '9' || index > 100000) return -1;
    index = index * 10 + (name[i] - '0');
  }
  return index;
}
