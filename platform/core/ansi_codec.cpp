/*
 * Converts between bytes of the supported single-byte code pages and Unicode, and upper- or
 * lower-cases bytes with each page's tables. A code page is mapped to a table row, with unknown
 * pages using the 1252 row. Byte-to-code-point lookups index the forward table directly. The
 * reverse direction uses a per-page table sorted by code point, built once on first use. The
 * process-wide page in force is an atomic, read once per call by the whole-text functions.
 */
#include "platform/core/ansi_codec.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>
#include <vector>

#include "platform/core/codepage_tables.h"

namespace platform {
namespace {

std::atomic<int> gCodePage{1252};

// A page outside the tables (e.g. 437) uses the 1252 row rather than failing.
int Row(int codePage) {
  int row = codePage - tables::kFirstPage;
  return (row >= 0 && row < tables::kPageCount) ? row : 1252 - tables::kFirstPage;
}

// Code point -> byte, sorted by code point, one per page (built on first use).
using ReverseTable = std::vector<std::pair<char32_t, unsigned char>>;

const ReverseTable& Reverse(int row) {
  // A function-local static: all pages are built together, once, on the first reverse lookup, and
  // C++ makes that initialisation thread-safe.
  static const std::array<ReverseTable, tables::kPageCount> all = [] {
    std::array<ReverseTable, tables::kPageCount> t;
    for (int r = 0; r < tables::kPageCount; ++r) {
      for (int b = 0; b < 256; ++b) {
        char32_t cp = tables::kToUnicode[r][b];
        // An undefined byte travels as the C1 code point of its own value, as
        // Windows converts it, so it survives a round trip through the UI.
        if (cp == 0xFFFD) cp = static_cast<char32_t>(b);
        t[r].emplace_back(cp, static_cast<unsigned char>(b));
      }
      // Pairs sort by code point and then by byte. If two bytes share a code point, the lookup
      // below finds the lower byte.
      std::sort(t[r].begin(), t[r].end());
    }
    return t;
  }();
  return all[row];
}

// For whole texts: undefined bytes keep their value as a code point.
char32_t ByteToCodePoint(unsigned char byte, int row) {
  char32_t cp = tables::kToUnicode[row][byte];
  return cp == 0xFFFD ? static_cast<char32_t>(byte) : cp;
}

bool CodePointToByte(char32_t cp, int row, unsigned char& byte) {
  const ReverseTable& t = Reverse(row);
  // Searching with byte 0 finds the first entry for this code point, if there is one.
  auto it = std::lower_bound(t.begin(), t.end(), std::make_pair(cp, static_cast<unsigned char>(0)));
  if (it == t.end() || it->first != cp) return false;
  byte = it->second;
  return true;
}

}  // namespace

int AnsiCodePage() { return gCodePage.load(); }

void SetAnsiCodePage(int codePage) {
  int row = codePage - tables::kFirstPage;
  // The stored page is always one the tables hold, so AnsiCodePage never returns an unknown page.
  gCodePage.store(row >= 0 && row < tables::kPageCount ? codePage : 1252);
}

char32_t AnsiToUnicode(unsigned char byte, int codePage) {
  // Unlike the keeping-bytes variant, this returns 0xFFFD unchanged for an undefined byte.
  return tables::kToUnicode[Row(codePage)][byte];
}

char32_t AnsiToUnicodeKeepingBytes(unsigned char byte, int codePage) {
  return ByteToCodePoint(byte, Row(codePage));
}

bool UnicodeToAnsiKeepingBytes(char32_t codePoint, int codePage, unsigned char& byte) {
  return CodePointToByte(codePoint, Row(codePage), byte);
}

bool UnicodeToAnsi(char32_t codePoint, int codePage, unsigned char& byte) {
  int row = Row(codePage);
  unsigned char b = 0;
  if (!CodePointToByte(codePoint, row, b) || tables::kToUnicode[row][b] == 0xFFFD) return false;
  byte = b;
  return true;
}

unsigned char AnsiUpper(unsigned char byte, int codePage) { return tables::kUpper[Row(codePage)][byte]; }
unsigned char AnsiLower(unsigned char byte, int codePage) { return tables::kLower[Row(codePage)][byte]; }

std::string AnsiUpperCase(const std::string& text) {
  // The page in force is read once, so a concurrent SetAnsiCodePage cannot mix two pages within
  // one text.
  const unsigned char* upper = tables::kUpper[Row(AnsiCodePage())];
  std::string out(text);
  for (char& c : out) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
  return out;
}

std::string AnsiLowerCase(const std::string& text) {
  const unsigned char* lower = tables::kLower[Row(AnsiCodePage())];
  std::string out(text);
  for (char& c : out) c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
  return out;
}

int AnsiCompareText(const std::string& a, const std::string& b) {
  const unsigned char* upper = tables::kUpper[Row(AnsiCodePage())];
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = upper[static_cast<unsigned char>(a[i])];
    int y = upper[static_cast<unsigned char>(b[i])];
    // Bytes are compared as unsigned values after upper-casing, e.g. "abc" against "ABD" gives -1
    // at the third byte.
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one text is a prefix of the other, the shorter sorts first: "AB" against "abc" gives -1.
  return a.size() < b.size() ? -1 : 1;
}

bool AnsiSameText(const std::string& a, const std::string& b) {
  // The length check comes first, so texts of different lengths are never scanned.
  return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

}  // namespace platform
