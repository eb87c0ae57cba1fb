// The text helpers that every reply parser, the database repair and the
// translator stand on.
#include <gtest/gtest.h>

#include "common/text_helpers.h"
#include "common/tree_path.h"
#include "platform/core/ansi_codec.h"

TEST(TextHelpers, DelimiterFunctions) {
  struct Case { const char* fn; std::string text, a, b, expected; };
  const Case cases[] = {
      {"before", "a=b=c", "=", "", "a"},
      {"before", "Hello World", "WORLD", "", "Hello "},
      {"before", "no delimiter", "#", "", "no delimiter"},
      {"before", "empty delimiter", "", "", "empty delimiter"},
      {"before", "", "x", "", ""},
      {"after", "a=b=c", "=", "", "b=c"},
      {"after", "+CMGS: 12", "+cmgs: ", "", "12"},
      {"after", "no delimiter", "#", "", "no delimiter"},
      {"after", "empty delimiter", "", "", "empty delimiter"},
      {"after", "ends with=", "=", "", ""},
      {"between", "x(a)y", "(", ")", "a"},
      {"between", "x(a)y", "[", ")", "x(a"},  // start delimiter missing: from the beginning
      {"between", "x(a)y", "(", "]", "a)y"},  // end delimiter missing: to the end
      {"between", "x(a)y", "", "", "x(a)y"},
      // Case folds byte for byte with the page's tables: ä and Ä match, ß stays ß.
      {"after", "K\xE4SE=1", "k\xC4se=", "", "1"},
      {"before", "STRA\xDF" "E 5", "stra\xDF" "e", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fn) + " " + c.text);
    std::string got = c.fn == std::string("before")  ? TextBefore(c.text, c.a)
                      : c.fn == std::string("after") ? TextAfter(c.text, c.a)
                                                     : TextBetween(c.text, c.a, c.b);
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_EQ(PosText("WORLD", "Hello world"), 7);
  EXPECT_EQ(PosText("x", "Hello"), 0);
  EXPECT_EQ(PosText("", "Hello"), 0);
}

TEST(TextHelpers, CuttingAndPadding) {
  EXPECT_EQ(LeftText("abc", 2), "ab");
  EXPECT_EQ(LeftText("abc", 9), "abc");
  EXPECT_EQ(LeftText("abc", 0), "");
  EXPECT_EQ(LeftText("abc", -1), "");
  EXPECT_EQ(RightText("abc", 2), "bc");
  EXPECT_EQ(RightText("abc", 9), "abc");
  EXPECT_EQ(RightText("abc", -3), "");
  EXPECT_EQ(MidText("abcdef", 3), "cdef");
  EXPECT_EQ(MidText("abc", 0), "abc");
  EXPECT_EQ(MidText("abc", 3), "c");
  EXPECT_EQ(MidText("abc", 4), "");
  EXPECT_EQ(PadTextLeft("7", '0', 3), "007");
  EXPECT_EQ(PadTextLeft("1234", '0', 3), "1234");
  EXPECT_EQ(PadTextRight("ab", '.', 4), "ab..");
  EXPECT_EQ(PadTextRight("abcde", '.', 4), "abcde");
}

TEST(TextHelpers, CharacterRemoval) {
  EXPECT_EQ(RemoveChars("+49-170 123", "-+ "), "49170123");
  EXPECT_EQ(DeleteChars("aAbB", "a"), "AbB");  // case matters
  EXPECT_EQ(StripControlChars("ok\r\n caf\xE9\x7F\t!"), "ok caf!");
  EXPECT_EQ(BlankControlChars("a\r\nb\x7F\xE9"), "a  b \xE9");
}

TEST(TextHelpers, ReplaceAll) {
  struct Case { std::string text, search, replacement, expected; };
  const Case cases[] = {
      {"a--b", "-", "", "ab"},
      {"aaaa", "aa", "a", "a"},  // repeats until no occurrence is left
      {"line\\nnext\\N", "\\n", "\r\n", "line\r\nnext\r\n"},
      {"same", "m", "m", "same"},
      {"text", "", "x", "text"},
      {"abab", "BA", "-", "a-b"},
      // The replacement holds the searched text: each occurrence is replaced
      // once instead of the repetition never ending.
      {"a-b-c", "-", "--", "a--b--c"},
      {"xAx", "a", "[A]", "x[A]x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.search);
    EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected);
  }
}

TEST(TextHelpers, Numbers) {
  struct IntCase { std::string text; int expected; };
  const IntCase ints[] = {{"42", 42},   {"-17", -17},        {"+5", 5},          {"", 0},
                          {"12abc", 0}, {"3.5", 0},          {" 8", 8},          {"$1F", 31},
                          {"0x10", 16}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", 0},
                          {"-", 0},     {"8 ", 0}};
  for (const IntCase& c : ints) EXPECT_EQ(TextToInt(c.text), c.expected) << c.text;

  struct FloatCase { std::string text; bool expected; };
  const FloatCase floats[] = {{"3.5", true}, {"-1", true},   {" 2.0 ", true}, {"1e3", true}, {".5", true},
                              {"", false},   {"abc", false}, {"1.2.3", false}, {".", false}, {"1e", false},
                              {"3,5", false}};
  for (const FloatCase& c : floats) EXPECT_EQ(IsFloatText(c.text), c.expected) << c.text;
}

TEST(TextHelpers, CaseInThePageInForce) {
  platform::SetAnsiCodePage(1251);
  EXPECT_EQ(UpperText("\xE0\xE1 ab"), "\xC0\xC1 AB");
  EXPECT_TRUE(SameText("\xE0\xE1", "\xC0\xC1"));
  EXPECT_EQ(TextAfter("\xCD\xCE\xCC\xC5\xD0: 5", "\xED\xEE\xEC\xE5\xF0: "), "5");  // НОМЕР / номер
  platform::SetAnsiCodePage(1252);
  EXPECT_EQ(LowerText("\xC4Z"), "\xE4z");
  EXPECT_FALSE(SameText("ab", "abc"));
}

TEST(TextHelpers, TreeNodePath) {
  struct Node { std::string text; const Node* parent; };
  const Node root{"Messages", nullptr}, folders{"Folders", &root}, mine{"Mine", &folders};
  auto text = [](const Node* n) { return n->text; };
  auto parent = [](const Node* n) { return n->parent; };
  EXPECT_EQ(GetTreeNodePath(&mine, text, parent), "Messages/Folders/Mine/");
  EXPECT_EQ(GetTreeNodePath(&root, text, parent), "Messages/");
  EXPECT_EQ(GetTreeNodePath(static_cast<const Node*>(nullptr), text, parent), "");
}

TEST(TextHelpers, NowStampPattern) {
  std::string stamp = NowStamp();
  ASSERT_EQ(stamp.size(), 19u);
  EXPECT_EQ(stamp[4], '/');
  EXPECT_EQ(stamp[7], '/');
  EXPECT_EQ(stamp[13], ':');
}
