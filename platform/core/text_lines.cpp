#include "platform/core/text_lines.h"

namespace platform {

std::vector<std::string> SplitLines(std::string_view text, LineEnds ends) {
  std::vector<std::string> lines;
  ForEachLine(text, ends, [&](const LineSpan& span) {
    lines.emplace_back(text.substr(span.begin, span.end - span.begin));
    return true;
  });
  return lines;
}

std::string TrimBlanks(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return std::string(text.substr(first, last - first));
}

}  // namespace platform
