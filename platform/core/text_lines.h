#pragma once
// Splitting a text (a file's bytes) into lines: the one splitter of the
// program. A final line end starts no further line; an empty text has no
// lines. And the one trim of blanks around a line or a part of one.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LineEnds {
  // CR LF, a lone LF and a lone CR each end a line (texts typed or imported,
  // profile files, the address-book text, the folder tree).
  kAny,
  // Only LF ends a line, and a CR right before it (or at the end of the text)
  // is no part of the line; a lone CR inside stays in it (the operator list
  // in the main window, a gateway's delivery-report page).
  kLineFeed,
};

// Where one line lies: [begin, end) without its line end; next is where the
// following line starts.
struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
};

// Calls visit(span) for each line in order until it returns false.
template <typename Visit>
void ForEachLine(std::string_view text, LineEnds ends, Visit visit) {
  const bool anyEnd = ends == LineEnds::kAny;
  std::size_t begin = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\n' && !(anyEnd && c == '\r')) {
      ++i;
      continue;
    }
    LineSpan line{begin, i, i + 1};
    if (c == '\r' && line.next < text.size() && text[line.next] == '\n') ++line.next;
    if (!anyEnd && line.end > begin && text[line.end - 1] == '\r') --line.end;
    if (!visit(line)) return;
    begin = i = line.next;
  }
  if (begin < text.size()) {
    LineSpan last{begin, text.size(), text.size()};
    if (!anyEnd && text[last.end - 1] == '\r') --last.end;
    visit(last);
  }
}

std::vector<std::string> SplitLines(std::string_view text, LineEnds ends = LineEnds::kAny);
// The text with each line end (CR LF, a lone CR, a lone LF) replaced.
std::string ReplaceLineEnds(std::string_view text, std::string_view replacement);
// Whether the text ends with a line end (CR or LF).
inline bool EndsWithLineEnd(std::string_view text) {
  return !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

// The text without the characters at its ends for which strip(c) holds
// (c as an unsigned byte).
template <typename Strip>
std::string TrimEnds(std::string_view text, Strip strip) {
  std::size_t first = 0, last = text.size();
  while (first < last && strip(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && strip(static_cast<unsigned char>(text[last - 1]))) --last;
  return std::string(text.substr(first, last - first));
}

// The text without the blanks and tabs at its ends.
std::string TrimBlanks(std::string_view text);
// The text without the bytes 00 to 20 (blanks and control characters) at its
// ends.
std::string TrimLowBytes(std::string_view text);

}  // namespace platform
