/*
 * Parses a skin record's text fields into window geometry in one pass. Items splits a
 * "/"-separated field, ParsePair reads each "x,y" item through ParseSkinNumber, and ParseSkin
 * builds everything in a local SkinGeometry. That local object reaches the caller only after every
 * check has passed, so a failure leaves the caller's geometry untouched.
 */
#include "ui/skin/skin_geometry.h"

#include "common/text_helpers.h"

namespace skin {

namespace {

constexpr int kNumberReach = 100000;

// Every "/" makes a split, so "1,2/3,4" gives two items, "1,2/" gives "1,2" and an empty item, and
// an empty text gives one empty item; the result is never empty.
std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t slash = text.find('/', start);
    items.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return items;
    start = slash + 1;
  }
}

bool ParsePair(const std::string& item, const std::string& field, Point& point, std::string& error) {
  if (item.empty()) {
    error = field + " has an empty item";
    return false;
  }
  const size_t comma = item.find(',');
  if (comma == std::string::npos) {
    error = field + " item \"" + item + "\" is no x,y pair";
    return false;
  }
  if (!ParseSkinNumber(item.substr(0, comma), point.x) || !ParseSkinNumber(item.substr(comma + 1), point.y)) {
    error = field + " item \"" + item + "\" holds no whole number";
    return false;
  }
  return true;
}

}  // namespace

bool ParseSkinNumber(const std::string& text, int& value) {
  size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  bool negative = false;
  // Only a sign followed by digits passes: "-" alone reaches i == end and fails, while "-42"
  // yields -42.
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == end) return false;
  long long number = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
    // The limit is checked after each digit, so long strings stop early and never overflow; 100000
    // passes, 100001 fails.
    if (number > kNumberReach) return false;
  }
  value = static_cast<int>(negative ? -number : number);
  return true;
}

bool ParseSkin(const TSkinRecord& record, int createdHeight, SkinGeometry& geometry, std::string& error) {
  SkinGeometry parsed;
  parsed.hasPicture = record.FileName != "NONE";
  parsed.pictureFile = record.FileName;
  if (parsed.hasPicture && record.FileName.empty()) {
    error = "the skin names no picture";
    return false;
  }

  const std::vector<std::string> cut = Items(record.Cut);
  if (static_cast<int>(cut.size()) > kMaxOutlinePairs) {
    error = "Cut holds " + std::to_string(cut.size()) + " pairs, more than " + std::to_string(kMaxOutlinePairs);
    return false;
  }
  // With a created height of 560 the shift is 6, so the Cut item "10,20" becomes the point (10,
  // 26).
  const int shift = OutlineShift(createdHeight);
  for (const std::string& item : cut) {
    Point point;
    if (!ParsePair(item, "Cut", point, error)) return false;
    point.y += shift;
    parsed.outline.push_back(point);
  }
  // Cut always yields at least one item and an empty item fails, so front() exists here; repeating
  // it closes the polygon.
  parsed.outline.push_back(parsed.outline.front());

  if (parsed.hasPicture) {
    const std::vector<std::string> digits = Items(record.Digits);
    // With 20 items, items 0 to 14 fill keys 0 to 14, items 15 to 18 are skipped and item 19 goes
    // to the last key; a single item places only the last key.
    for (size_t n = 0; n < digits.size(); ++n) {
      Point point;
      if (!ParsePair(digits[n], "Digits", point, error)) return false;
      // The last item places the hash key; items past the fifteenth before it are skipped.
      if (n + 1 == digits.size())
        parsed.keys[kKeyCount - 1] = point;
      else if (n < kKeyCount - 1)
        parsed.keys[n] = point;
    }
    parsed.width = kPhoneWidth;
    parsed.height = kPhoneHeight;
  } else {
    parsed.width = kPlainWidth;
    parsed.height = kPlainHeight;
  }

  Point control;
  if (record.Control.find('/') != std::string::npos) {
    error = "Control holds more than one pair";
    return false;
  }
  if (!ParsePair(record.Control, "Control", control, error)) return false;
  // Control "10,20" with BrowserOffset "5" gives a panel corner of (10, 145).
  parsed.panel = {control.x, control.y + kPanelTopOffset - TextToInt(record.BrowserOffset)};

  geometry = parsed;
  return true;
}

}  // namespace skin
