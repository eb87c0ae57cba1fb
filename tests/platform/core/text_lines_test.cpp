// The one line splitter, in both of its readings of line ends.
#include "platform/core/text_lines.h"

#include <gtest/gtest.h>

using platform::LineEnds;
using platform::SplitLines;

namespace {

// The default reading ends a line at CR, at LF or at CR LF. kLineFeed ends lines only at LF and
// drops the one CR right before it, so "b\rc" stays one line. Under either reading a last line end
// starts no new line.
TEST(TextLines, SplitsByEitherReadingOfLineEnds) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines any, lineFeed;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"a", {"a"}, {"a"}},
      {"a\r\nb\rc\nd\r\n", {"a", "b", "c", "d"}, {"a", "b\rc", "d"}},
      {"a\n\nb", {"a", "", "b"}, {"a", "", "b"}},
      {"a\n", {"a"}, {"a"}},         // a final line end starts no line
      {"\n", {""}, {""}},
      {"a\r", {"a"}, {"a"}},         // a CR at the very end is no part of the line
      {"a\n\r", {"a", ""}, {"a", ""}},
      {"a\r\r\n", {"a", ""}, {"a\r"}},  // only one CR goes with the LF
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}, {std::string("x\0y", 3)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.any) << testing::PrintToString(c.text);
    EXPECT_EQ(SplitLines(c.text, LineEnds::kLineFeed), c.lineFeed) << testing::PrintToString(c.text);
  }
}

// Each span gives the line's begin and end, line end excluded, and next, the offset just past the
// line end. For "[s]\r\n", end is 3 and next is 5.
TEST(TextLines, SpansLocateTheLinesAndTheVisitCanStop) {
  const std::string text = "[s]\r\nk=v\nlast";
  std::vector<platform::LineSpan> spans;
  platform::ForEachLine(text, LineEnds::kLineFeed, [&](const platform::LineSpan& span) {
    spans.push_back(span);
    // True after the first span and false after the second, so the walk stops with "last" never
    // visited.
    return spans.size() < 2;
  });
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(text.substr(spans[0].begin, spans[0].end - spans[0].begin), "[s]");
  EXPECT_EQ(spans[0].next, 5u);
  EXPECT_EQ(text.substr(spans[1].begin, spans[1].end - spans[1].begin), "k=v");
  EXPECT_EQ(text.substr(spans[1].next), "last");
}

// TrimBlanks strips only spaces and tabs. TrimLowBytes strips every byte from 0x00 to the space,
// but not 0x7F or high bytes.
TEST(TextLines, TrimsOnlyTheCharactersAsked) {
  struct Case {
    std::string text, blanks, lowBytes;
  };
  const Case cases[] = {
      {"", "", ""},
      {" \t a b \t ", "a b", "a b"},
      {"\r\n\x01x\x7F ", "\r\n\x01x\x7F", "x\x7F"},
      {std::string("\0 x \0", 5), std::string("\0 x \0", 5), "x"},
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // a high byte is no blank
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::TrimBlanks(c.text), c.blanks) << testing::PrintToString(c.text);
    EXPECT_EQ(platform::TrimLowBytes(c.text), c.lowBytes) << testing::PrintToString(c.text);
  }
  EXPECT_EQ(platform::TrimEnds("--a-b--", [](unsigned char c) { return c == '-'; }), "a-b");
}

// CR LF counts as one end, a lone CR or LF as one each. "\n\r" is two ends, and so is "\r\r\n", a
// CR followed by a CR LF.
TEST(TextLines, ReplacesEachLineEndOnce) {
  struct Case {
    std::string text, replaced;
  };
  const Case cases[] = {
      {"", ""},       {"a", "a"},          {"a\r\nb", "a|b"},    {"a\rb\nc", "a|b|c"},
      {"a\n", "a|"}, {"\r\n\r\n", "||"}, {"a\n\rb", "a||b"}, {"a\r\r\nb", "a||b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ReplaceLineEnds(c.text, "|"), c.replaced) << testing::PrintToString(c.text);
  EXPECT_EQ(platform::ReplaceLineEnds("a\r\nb", ""), "ab");
}

}  // namespace
