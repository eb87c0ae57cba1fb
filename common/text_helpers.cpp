/*
 * Implements the text helpers over ANSI byte strings. All case-insensitive searching goes through
 * FindIgnoringCase, which folds each byte with the current ANSI code page's upper-case table, so
 * TextBefore, TextAfter, TextBetween, ReplaceAll and PosText share its rules. Positions given to
 * callers are 1-based, while FindIgnoringCase works 0-based. The number checks accept only ASCII
 * digits, and the time helpers format the local time with strftime.
 */
#include "common/text_helpers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "common/hex_digits.h"
#include "platform/core/ansi_codec.h"

namespace {

// 0-based position of needle in text at or after from, ignoring case; npos when absent.
size_t FindIgnoringCase(const std::string& text, const std::string& needle, size_t from = 0) {
  // An empty needle finds nothing, which is how the delimiter functions return the whole text for
  // an empty delimiter. The code page is read once per call, not once per byte.
  if (needle.empty() || needle.size() > text.size()) return std::string::npos;
  const int page = platform::AnsiCodePage();
  // A plain scan: each start position compares up to needle.size() bytes, so the cost grows with
  // text length times needle length.
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() &&
           platform::AnsiUpper(static_cast<unsigned char>(text[i + k]), page) ==
               platform::AnsiUpper(static_cast<unsigned char>(needle[k]), page))
      ++k;
    if (k == needle.size()) return i;
  }
  return std::string::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string TextBefore(const std::string& text, const std::string& delimiter) {
  size_t at = FindIgnoringCase(text, delimiter);
  // For example, TextBefore("Reply: OK", "ok") finds index 7 and returns "Reply: ".
  return at == std::string::npos ? text : text.substr(0, at);
}

std::string TextAfter(const std::string& text, const std::string& delimiter) {
  size_t at = FindIgnoringCase(text, delimiter);
  // This skips the delimiter's own length, so TextAfter("+CSQ: 15,99", "+csq: ") gives "15,99".
  return at == std::string::npos ? text : text.substr(at + delimiter.size());
}

std::string TextBetween(const std::string& text, const std::string& startDelimiter,
                        const std::string& endDelimiter) {
  // The end delimiter is searched only in what follows the start one. If the start delimiter is
  // absent, the end is searched in the whole text.
  return TextBefore(TextAfter(text, startDelimiter), endDelimiter);
}

std::string LeftText(const std::string& text, int n) {
  if (n <= 0) return "";
  // substr clamps the count, so an n past the end returns the whole text.
  return text.substr(0, static_cast<size_t>(n));
}

std::string RightText(const std::string& text, int n) {
  if (n <= 0) return "";
  if (static_cast<size_t>(n) >= text.size()) return text;
  return text.substr(text.size() - static_cast<size_t>(n));
}

std::string MidText(const std::string& text, int position) {
  // MidText("abcdef", 3) is "cdef". A position below 1 returns the whole text, and a position past
  // the end returns an empty text.
  if (position < 1) return text;
  if (static_cast<size_t>(position) > text.size()) return "";
  return text.substr(static_cast<size_t>(position) - 1);
}

std::string PadTextLeft(const std::string& text, char fill, int length) {
  // A length that is not positive, or no longer than the text, leaves the text as it is; nothing
  // is ever cut.
  if (length <= 0 || text.size() >= static_cast<size_t>(length)) return text;
  return std::string(static_cast<size_t>(length) - text.size(), fill) + text;
}

std::string PadTextRight(const std::string& text, char fill, int length) {
  if (length <= 0 || text.size() >= static_cast<size_t>(length)) return text;
  return text + std::string(static_cast<size_t>(length) - text.size(), fill);
}

std::string RemoveChars(const std::string& text, const std::string& set) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (set.find(c) == std::string::npos) out.push_back(c);
  return out;
}

std::string DeleteChars(const std::string& text, const std::string& set) { return RemoveChars(text, set); }

std::string StripControlChars(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    // Tab and line ends are dropped along with bytes 127 and above. BlankControlChars instead
    // keeps bytes above 127 and blanks rather than drops the control bytes.
    if (b >= 32 && b <= 126) out.push_back(c);
  }
  return out;
}

std::string BlankControlChars(const std::string& text) {
  std::string out(text);
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = ' ';
  }
  return out;
}

std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
  // An empty search would match everywhere, and an identical replacement changes nothing, so both
  // cases return the text unchanged.
  if (search.empty() || search == replacement) return text;
  std::string out = text;
  if (FindIgnoringCase(replacement, search) != std::string::npos) {
    // The replacement brings the searched text back: repeating would never
    // end, so replace each occurrence of the original text once, left to right.
    size_t at = FindIgnoringCase(out, search);
    while (at != std::string::npos) {
      out.replace(at, search.size(), replacement);
      // Searching again after the inserted replacement keeps it from being matched. For example,
      // replacing "a" by "aa" in "aba" gives "aaba", then "aabaa".
      at = FindIgnoringCase(out, search, at + replacement.size());
    }
    return out;
  }
  // Repeat until no occurrence is left. The text before an occurrence held
  // none, so the next search may start where the replacement could have
  // formed a new one. The round limit is only a guard against a pair that
  // keeps forming new occurrences across its edges.
  size_t rounds = 0;
  // The round limit grows with the text and replacement sizes. When it runs out, the text returns
  // with occurrences possibly left in it.
  const size_t maxRounds = (text.size() + 1) * (replacement.size() + 2);
  size_t at = FindIgnoringCase(out, search);
  while (at != std::string::npos && rounds++ < maxRounds) {
    out.replace(at, search.size(), replacement);
    // Restarting search.size()-1 bytes before the replaced spot catches an occurrence formed from
    // the preceding text and the start of the replacement. For example, replacing "ab" by "a" in
    // "aabb" gives "aab", then "aa".
    at = FindIgnoringCase(out, search, at >= search.size() - 1 ? at - (search.size() - 1) : 0);
  }
  return out;
}

int TextToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  // Hex is marked by a leading $ or 0x/0X after any sign, so "-$1F" gives -31.
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A text with nothing after the sign or prefix gives 0.
  if (i >= text.size()) return 0;
  long long value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (IsDigit(c)) digit = c - '0';
    else if (base == 16 && HexDigit(c) >= 0) digit = HexDigit(c);
    else return 0;
    value = value * base + digit;
    // Stopping as soon as the magnitude passes INT_MAX+1 keeps the long long from overflowing on
    // long texts, while "-2147483648" still gets through.
    if (value > static_cast<long long>(INT_MAX) + 1) return 0;
  }
  if (negative) value = -value;
  // A positive 2147483648 is caught here and gives 0, like any other out-of-range value.
  if (value > INT_MAX || value < INT_MIN) return 0;
  return static_cast<int>(value);
}

bool IsFloatText(const std::string& text) {
  // Decimal notation with '.' as the separator (the C locale the program runs in).
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  size_t i = b;
  if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < e && IsDigit(text[i])) ++i, ++digits;
  if (i < e && text[i] == '.') {
    ++i;
    while (i < e && IsDigit(text[i])) ++i, ++digits;
  }
  // At least one digit before or after the point is needed: ".5" and "5." pass, but "." and "-" do
  // not.
  if (digits == 0) return false;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < e && IsDigit(text[i])) ++i, ++expDigits;
    // An exponent marker needs a digit, so "1e" and "1e+" are rejected.
    if (expDigits == 0) return false;
  }
  // Anything left over beyond the trimmed blanks, such as "1.5x", means the text is not a number.
  return i == e;
}

bool IsDecimalDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

std::string UpperText(const std::string& text) { return platform::AnsiUpperCase(text); }
std::string LowerText(const std::string& text) { return platform::AnsiLowerCase(text); }
bool SameText(const std::string& a, const std::string& b) { return platform::AnsiSameText(a, b); }

int PosText(const std::string& needle, const std::string& text) {
  size_t at = FindIgnoringCase(text, needle);
  // Turns the 0-based index into a 1-based position, so 0 can mean absent.
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string LocalTimeText(const char* pattern) {
  time_t now = std::time(nullptr);
  struct tm t{};
  localtime_r(&now, &t);
  char buffer[64];
  // strftime returns 0 when the result does not fit the 64 bytes or is empty, and an empty text
  // comes back.
  if (std::strftime(buffer, sizeof buffer, pattern, &t) == 0) return std::string();
  return buffer;
}

std::string NowStamp() { return LocalTimeText("%Y/%m/%d %H:%M:%S"); }
