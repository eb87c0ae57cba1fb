/*
 * Stores a message text as record lines, joins stored lines again, and cuts a text into
 * transmitted parts. MessageTextLines and TransmittedParts both walk the text with
 * platform::ForEachLine taking any line end, so CR LF, a lone CR and a lone LF each end a line.
 * JoinMessageTextLines drops the kLineGoesOn mark that MessageTextLines puts on a piece of a long
 * line, so the pieces join back into that line.
 */
#include "engine/queue/message_text_lines.h"

#include "platform/core/text_lines.h"

std::vector<std::string> MessageTextLines(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  const auto add = [&](std::string_view line) {
    // A long line in pieces of width, each but the last marked (the mark
    // takes the last place of its stored line).
    while (line.size() > width) {
      // Each piece keeps width-1 characters and the mark fills the last place; width must be at
      // least 2, or no prefix is removed and the loop never ends. A 12-character line with width 5
      // gives "abcd"+mark, "efgh"+mark and then "ijkl".
      lines.emplace_back(line.substr(0, width - 1));
      lines.back() += kLineGoesOn;
      line.remove_prefix(width - 1);
    }
    lines.emplace_back(line);
  };
  const std::string_view all(text);
  platform::ForEachLine(all, platform::LineEnds::kAny, [&](const platform::LineSpan& span) {
    add(all.substr(span.begin, span.end - span.begin));
    return true;
  });
  // The empty last line is what keeps a final line end, since joining puts lineEnd only between
  // lines.
  if (platform::EndsWithLineEnd(text)) lines.emplace_back();
  return lines;
}

std::string JoinMessageTextLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // A mark on the last line stays as text: no next line follows to take it on.
    const bool goesOn = !line.empty() && line.back() == kLineGoesOn && i + 1 < lines.size();
    text.append(line, 0, goesOn ? line.size() - 1 : line.size());
    if (!goesOn && i + 1 < lines.size()) text.append(lineEnd);
  }
  return text;
}

std::vector<std::string> TransmittedParts(const std::string& text, std::size_t partSize,
                                          std::size_t lineEndWeight,
                                          const std::function<std::size_t(char)>& weigh) {
  std::vector<std::string> parts{std::string()};
  std::size_t used = 0;
  const auto add = [&](std::string_view piece, std::size_t weight) {
    // The used > 0 test keeps a piece heavier than partSize from leaving an empty part before it;
    // such a piece goes into the current part on its own.
    if (used + weight > partSize && used > 0) {
      parts.emplace_back();
      used = 0;
    }
    parts.back() += piece;
    used += weight;
  };
  const std::string_view all(text);
  platform::ForEachLine(all, platform::LineEnds::kAny, [&](const platform::LineSpan& span) {
    for (char c : all.substr(span.begin, span.end - span.begin)) add(std::string_view(&c, 1), weigh(c));
    // The line had a terminator of its own: it goes in as "\r\n" whatever form it had, and as one
    // piece so it is never split across parts.
    if (span.end < span.next) add("\r\n", lineEndWeight);
    return true;
  });
  return parts;
}
