/*
 * Thin wrappers over the header's ForEachLine and TrimEnds: one collects each line's text, one
 * rejoins lines with a new separator, two fix the trim predicate.
 */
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

std::string ReplaceLineEnds(std::string_view text, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  ForEachLine(text, LineEnds::kAny, [&](const LineSpan& span) {
    out.append(text.substr(span.begin, span.end - span.begin));
    // end < next only where a line end was consumed, so a last line gets the replacement only if
    // the text ended with a line end; "a\r\nb" with "|" gives "a|b".
    if (span.end < span.next) out.append(replacement);
    return true;
  });
  return out;
}

std::string TrimBlanks(std::string_view text) {
  return TrimEnds(text, [](unsigned char c) { return c == ' ' || c == '\t'; });
}

std::string TrimLowBytes(std::string_view text) {
  return TrimEnds(text, [](unsigned char c) { return c <= 0x20; });
}

}  // namespace platform
