/*
 * Checks skin::ParseSkin, which turns the text fields of a TSkinRecord into a SkinGeometry for a
 * given created height. Record builds a record with default Control and BrowserOffset values.
 * Items builds numbered "x,y" lists whose second coordinate shows which item ended up where.
 * Parsed runs the parser and reports any refusal. The tests cover the outline's height shift and
 * closing point, the placing of Digits items on keys, the window size and panel position, and the
 * rule that any malformed field refuses the whole skin without touching the geometry passed in.
 */
#include <gtest/gtest.h>

#include "ui/skin/skin_geometry.h"

namespace {

using skin::Point;
using skin::SkinGeometry;

TSkinRecord Record(const std::string& file, const std::string& cut, const std::string& digits,
                   const std::string& control = "10,20", const std::string& browserOffset = "130") {
  TSkinRecord r;
  r.Name = "Test";
  r.FileName = file;
  r.Cut = cut;
  r.Digits = digits;
  r.Control = control;
  r.BrowserOffset = browserOffset;
  return r;
}

// "x,y/x,y/..." of n items numbered 1..n.
std::string Items(int n) {
  std::string text;
  // Item i is the pair i,100+i, so Items(3) gives "1,101/2,102/3,103". A key holding {i, 100+i}
  // therefore got item i.
  for (int i = 1; i <= n; ++i) text += (i > 1 ? "/" : "") + std::to_string(i) + "," + std::to_string(100 + i);
  return text;
}

// EXPECT_TRUE is used because gtest's ASSERT macros only work in void functions. A refused parse
// still returns the default-constructed geometry, so the caller's own checks then fail too.
SkinGeometry Parsed(const TSkinRecord& record, int createdHeight = 554) {
  SkinGeometry g;
  std::string error;
  EXPECT_TRUE(skin::ParseSkin(record, createdHeight, g, error)) << error;
  return g;
}

TEST(SkinGeometry, OutlineTakesTheHeightShiftAndRepeatsItsFirstPoint) {
  const TSkinRecord record = Record("phone.png", "10,20/30,40/50,60", Items(16));
  // At 554 the points are unchanged. At 560 each y grows by 560 - 554 = 6. Either way the first
  // point is appended again to close the outline.
  EXPECT_EQ(Parsed(record, 554).outline, (std::vector<Point>{{10, 20}, {30, 40}, {50, 60}, {10, 20}}));
  EXPECT_EQ(Parsed(record, 560).outline, (std::vector<Point>{{10, 26}, {30, 46}, {50, 66}, {10, 26}}));
  // A one-point outline is still closed, giving two equal points.
  EXPECT_EQ(Parsed(Record("phone.png", "7,8", Items(16))).outline, (std::vector<Point>{{7, 8}, {7, 8}}));
  // Blanks and an explicit sign around each number are accepted.
  EXPECT_EQ(Parsed(Record("phone.png", " -3 , +4 ", Items(16))).outline.front(), (Point{-3, 4}));
}

TEST(SkinGeometry, DigitsPlaceTheKeysInTableOrderAndTheLastItemPlacesHash) {
  struct Case {
    int items;
    std::vector<int> placed;  // key index -> item number (0: keeps its place)
  };
  // Each placed list has one entry per key, so its length must equal skin::kKeyCount. With 10
  // items, the first nine take keys 0..8, keys 9..14 stay unset and item 10 goes to the last key.
  // With 20 items, keys 0..14 get items 1..15 and item 20 still goes last. A single item places
  // only the last key.
  const Case cases[] = {
      {16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 10}},
      {20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20}},
      {1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    const SkinGeometry g = Parsed(Record("phone.png", "0,0", Items(c.items)));
    for (int key = 0; key < skin::kKeyCount; ++key) {
      const int item = c.placed[key];
      if (item == 0)
        EXPECT_FALSE(g.keys[key].has_value()) << c.items << " items, key " << skin::kKeyNames[key];
      else
        EXPECT_EQ(g.keys[key], (Point{item, 100 + item})) << c.items << " items, key " << skin::kKeyNames[key];
    }
  }
}

TEST(SkinGeometry, SizeAndPanelFollowPictureControlAndBrowserOffset) {
  struct Case {
    std::string file, control, offset;
    int width, height;
    Point panel;
  };
  // With a picture the panel's y is control y + 130 - offset. For example "34,46" with offset 100
  // gives 46 + 130 - 100 = 76, and a missing or unreadable offset counts as 0, so -54 + 130 = 76.
  const Case cases[] = {
      {"phone.png", "34,76", "130", 260, 555, {34, 76}},
      {"phone.png", "34,46", "100", 260, 555, {34, 76}},
      {"phone.png", "34,-54", "", 260, 555, {34, 76}},      // empty offset reads 0
      {"phone.png", "34,-54", "abc", 260, 555, {34, 76}},   // so does no number
      {"NONE", "2,2", "130", 196, 190, {2, 2}},
  };
  for (const Case& c : cases) {
    const SkinGeometry g = Parsed(Record(c.file, "0,0", Items(16), c.control, c.offset));
    EXPECT_EQ(g.width, c.width) << c.file << " " << c.control;
    EXPECT_EQ(g.height, c.height) << c.file << " " << c.control;
    EXPECT_EQ(g.panel, c.panel) << c.file << " " << c.control << " " << c.offset;
  }
  // A skin without a picture leaves every key where it is, whatever Digits holds.
  const SkinGeometry plain = Parsed(Record("NONE", "0,0", ""));
  EXPECT_FALSE(plain.hasPicture);
  for (const auto& key : plain.keys) EXPECT_FALSE(key.has_value());
}

TEST(SkinGeometry, AnyFaultRefusesTheWholeSkinAndLeavesTheGeometryAlone) {
  std::string fiftyPairs = Items(50);
  const TSkinRecord bad[] = {
      Record("phone.png", "", Items(16)),                // empty outline
      Record("phone.png", "10,20/", Items(16)),          // trailing "/"
      Record("phone.png", "10,20//30,40", Items(16)),    // empty item
      Record("phone.png", "10;20", Items(16)),           // no pair
      Record("phone.png", "10,2x", Items(16)),           // no number
      Record("phone.png", "10,20,30", Items(16)),        // three numbers
      Record("phone.png", "1e3,20", Items(16)),
      Record("phone.png", "999999,0", Items(16)),        // beyond reach
      Record("phone.png", fiftyPairs, Items(16)),        // more than 49 pairs
      Record("phone.png", "0,0", Items(15) + "/"),       // Digits trailing "/"
      Record("phone.png", "0,0", ""),                    // no Digits
      Record("phone.png", "0,0", "1,2/3,x/5,6"),
      Record("phone.png", "0,0", Items(16), ""),         // no Control
      Record("phone.png", "0,0", Items(16), "10"),
      Record("phone.png", "0,0", Items(16), "10,20/30,40"),
      Record("", "0,0", Items(16)),                      // no picture named
      Record("NONE", "", ""),                            // a plain window still needs an outline
  };
  // Each bad record is parsed into a copy of a valid geometry. The copy must come back equal, so
  // the parser may not write a partial result before refusing.
  SkinGeometry before = Parsed(Record("phone.png", "1,2/3,4", Items(16)));
  for (const TSkinRecord& record : bad) {
    SkinGeometry g = before;
    std::string error;
    EXPECT_FALSE(skin::ParseSkin(record, 554, g, error)) << record.Cut << " | " << record.Digits << " | " << record.Control;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(g, before) << record.Cut;
  }
  // 49 pairs is the most accepted; the closing repeat makes 50 outline points.
  EXPECT_EQ(Parsed(Record("phone.png", Items(49), Items(16))).outline.size(), 50u);
}

}  // namespace
