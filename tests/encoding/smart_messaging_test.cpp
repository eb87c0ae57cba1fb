/*
 * Checks the encoders that turn a text ring tone, a pixel grid or image, and a file into hex
 * strings. ReadTone decodes the ring-tone bit stream back into a Tone, so the parameter table can
 * state notes, tempo and scale instead of raw hex. The bitmap tests start from an all-white grid
 * made by Grid, blacken single pixels and check which hex digits change. They also load a GIF
 * through LoadPixelGrid and pass a QImage. FileToHex is tried on a three-byte file, an empty file
 * and a missing one.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "encoding/bitmap_image.h"
#include "encoding/smart_messaging.h"
#include "hex_test_util.h"
#include "tests/support/test_support.h"

namespace {

// Reads the ringing-tone stream back, so the tables below can name notes.
struct Tone {
  std::string header;  // the 26 fixed bits
  std::string title;
  // -1 stays in any field the reader never reached because the stream left the expected layout.
  int specifier = -1;
  int tempoIndex = -1;
  int defaultScale = -1;
  std::vector<std::string> instructions;  // "scale N" or "note V D S"
  bool endsCleanly = false;
};

// Expands each hex digit into four bits, most significant first, then reads fields in order with
// take. It returns early as soon as a fixed code does not match, leaving the later fields at their
// defaults.
Tone ReadTone(const std::string& hex) {
  std::string bits;
  for (char c : hex) {
    const int v = UpperHexValue(c);
    for (int b = 3; b >= 0; --b) bits.push_back(v >> b & 1 ? '1' : '0');
  }
  std::size_t at = 0;
  auto take = [&](std::size_t n) {
    int v = 0;
    // Past the end of the bits, take returns what it has gathered so far (0 if nothing), so a
    // short stream stops cleanly instead of throwing.
    for (std::size_t i = 0; i < n && at < bits.size(); ++i) v = v << 1 | (bits[at++] == '1');
    return v;
  };
  Tone tone;
  tone.header = bits.substr(0, 26);
  at = 26;
  // A 4-bit character count, then that many 8-bit characters.
  int titleLength = take(4);
  for (int i = 0; i < titleLength; ++i) tone.title.push_back(static_cast<char>(take(8)));
  if (take(8) != 1 || take(9) != 0) return tone;  // one pattern: header, A, no loop
  tone.specifier = take(8);
  if (take(3) != 4) return tone;
  tone.tempoIndex = take(5);
  if (take(3) != 2) return tone;
  tone.defaultScale = take(2);
  // The specifier also counts the tempo and default-scale instructions already read, hence the
  // start at 2: a specifier of 5 leaves three instructions to read.
  for (int i = 2; i < tone.specifier; ++i) {
    int kind = take(3);
    // Kind 2 is a scale change with a 2-bit scale. Kind 1 is a note with a 4-bit value, 3-bit
    // duration and 2-bit specifier. Any other kind stops reading, so endsCleanly stays false.
    if (kind == 2) {
      tone.instructions.push_back("scale " + std::to_string(take(2)));
    } else if (kind == 1) {
      int value = take(4), duration = take(3), spec = take(2);
      tone.instructions.push_back("note " + std::to_string(value) + " " + std::to_string(duration) + " " +
                                  std::to_string(spec));
    } else {
      return tone;
    }
  }
  while (at % 8) take(1);
  // After padding to a byte boundary, exactly one byte must remain, and it must be zero.
  tone.endsCleanly = at + 8 == bits.size() && take(8) == 0;
  return tone;
}

TEST(EncodeRingTone, EncodesTheWholeStreamOfASimpleTune) {
  EXPECT_EQ(EncodeRingTone("Test:d=4,o=5,b=63:8c,8d,8e"), "024A3A515195CDD004000B10922C26C2AC00");
  // The header is the first 26 bits of 02 4A 3A and 5: 00000010 01001010 00111010 plus the leading
  // "01" of 0101.
  Tone tone = ReadTone(EncodeRingTone("Test:d=4,o=5,b=63:8c,8d,8e"));
  EXPECT_EQ(tone.header, "00000010010010100011101001");
}

struct ToneCase {
  std::string name;
  std::string text;
  std::string title;
  int tempoIndex;
  int defaultScale;
  std::vector<std::string> instructions;
  // Test listings show the case by its name.
  friend void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }
};

class EncodeRingToneTable : public ::testing::TestWithParam<ToneCase> {};

TEST_P(EncodeRingToneTable, WritesTheNotes) {
  const ToneCase& c = GetParam();
  Tone tone = ReadTone(EncodeRingTone(c.text));
  EXPECT_EQ(tone.title, c.title);
  EXPECT_EQ(tone.tempoIndex, c.tempoIndex);
  EXPECT_EQ(tone.defaultScale, c.defaultScale);
  EXPECT_EQ(tone.instructions, c.instructions);
  // Proves the stream's own count agrees with the notes and scale changes it holds.
  EXPECT_EQ(tone.specifier, static_cast<int>(c.instructions.size()) + 2);
  EXPECT_TRUE(tone.endsCleanly);
}

// For example, SingleNote's b=180 gives tempo index 17 and o=6 gives scale 2. In OctaveChanges,
// "8c6" is preceded by "scale 2" and the next note by "scale 1", so a scale is written only where
// the octave changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeRingToneTable,
    ::testing::Values(
        ToneCase{"OctaveChanges", "x:d=4,o=5,b=63:8c,8c6,8c", "x", 8, 1,
                 {"note 1 3 0", "scale 2", "note 1 3 0", "scale 1", "note 1 3 0"}},
        ToneCase{"SingleNote", "x:d=8,o=6,b=180:c#", "x", 17, 2, {"note 2 3 0"}},
        ToneCase{"EmptyNoteEndsTheList", "x::8c,,8d", "x", 8, 1, {"note 1 3 0"}},
        ToneCase{"NoNotes", "x:d=4:", "x", 8, 1, {}},
        ToneCase{"UpperCaseKeyIgnored", "x:D=8,o=5:c", "x", 8, 1, {"note 1 2 0"}},
        ToneCase{"LongTitleCut", "A very long title:b=125:p", "A very lon", 14, 1, {"note 0 2 0"}},
        ToneCase{"EmptyTitle", ":d=16:e", "", 8, 1, {"note 5 4 0"}},
        ToneCase{"SpecifierAfterOctave", "x::16g#5.", "x", 8, 1, {"note 9 4 1"}},
        ToneCase{"SpecifierBeforeOrAfterOctave", "x::8c#.6,8c#6.,2b;,32a&,1p", "x", 8, 1,
                 {"scale 2", "note 2 3 1", "note 2 3 1", "scale 1", "note 12 1 2", "note 10 5 3", "note 0 0 0"}},
        ToneCase{"UnknownLengthKeepsDefault", "x:d=3:5c,64d", "x", 8, 1, {"note 1 2 0", "note 3 2 0"}},
        ToneCase{"LowerCaseAndBlanks", " x : d=2, o=7, b=900 : a# , B ", "x", 31, 3, {"note 11 1 0", "note 12 1 0"}},
        // A tempo outside the table takes the nearest listed one.
        ToneCase{"TempoNearest", "x:b=120:c", "x", 14, 1, {"note 1 2 0"}},
        ToneCase{"TempoBelowTable", "x:b=0:c", "x", 0, 1, {"note 1 2 0"}},
        // A letter that is no note is skipped (and not counted).
        ToneCase{"UnknownLetterSkipped", "x::8h,8c", "x", 8, 1, {"note 1 3 0"}},
        // An octave outside 4..7 is written by the bit-text rule.
        ToneCase{"OctaveOutOfRange", "x:o=3:c", "x", 8, 0, {"note 1 2 0"}}),
    [](const ::testing::TestParamInfo<ToneCase>& info) { return info.param.name; });

// All pixels start white (0xFFFFFF), so each test only sets the pixels it checks.
PixelGrid Grid(int width, int height) {
  PixelGrid grid;
  grid.width = width;
  grid.height = height;
  grid.colours.assign(static_cast<std::size_t>(width * height), 0xFFFFFF);
  return grid;
}

// A 72-pixel row is 9 bytes, or 18 hex digits, so 14 logo rows give 252 digits and 28 picture rows
// give 504. Pixel (0,0) sets the top bit of row 0 ("8"). Pixel (71,1) sets the last bit of row 1
// ("1").
TEST(BitmapToHex, WritesExactBlackAsInk) {
  EXPECT_EQ(BitmapToHex(Grid(72, 14), kLogoRows), std::string(252, '0'));
  PixelGrid grid = Grid(72, 28);
  grid.colours[0] = 0;
  grid.colours[1] = 1;  // nearly black is white
  grid.colours[72 + 71] = 0;
  std::string hex = BitmapToHex(grid, kPictureRows);
  ASSERT_EQ(hex.size(), 504u);
  EXPECT_EQ(hex.substr(0, 18), "800000000000000000");
  EXPECT_EQ(hex.substr(18, 18), "000000000000000001");
  EXPECT_EQ(hex.find_first_not_of('0', 36), std::string::npos);
  EXPECT_EQ(BitmapToHex(grid, 0), "");
}

// Five black pixels fill the top five bits of a byte: 11111000 is F8. Rows past the grid's height,
// and an empty grid, read as white.
TEST(BitmapToHex, ReadsOutsideASmallBitmapAsWhite) {
  PixelGrid grid = Grid(5, 2);
  for (auto& c : grid.colours) c = 0;
  EXPECT_EQ(BitmapToHex(grid, 3), "F80000000000000000" "F80000000000000000" "000000000000000000");
  EXPECT_EQ(BitmapToHex(PixelGrid{}, 1), std::string(18, '0'));
}

TEST(BitmapImage, ReadsAGifThroughQt) {
  PixelGrid grid;
  std::string error;
  ASSERT_TRUE(LoadPixelGrid(testsupport::SourceDir() + "/tests/encoding/data/marks.gif", grid, error)) << error;
  ASSERT_EQ(grid.width, 9);
  ASSERT_EQ(grid.height, 3);
  // Black at (0,0), (4,1) and (8,2); nearly black and transparent are white.
  EXPECT_EQ(BitmapToHex(grid, 3), "800000000000000000" "080000000000000000" "008000000000000000");
  EXPECT_FALSE(LoadPixelGrid(testsupport::SourceDir() + "/tests/encoding/no-such.gif", grid, error));
  EXPECT_FALSE(error.empty());
}

// Pixels 0 and 3 are black and pixels 1 and 2 are white, giving the bits 1001, which is "9".
TEST(BitmapImage, TakesColoursFromAQImage) {
  QImage image(72, 1, QImage::Format_ARGB32);
  image.fill(Qt::white);
  image.setPixel(0, 0, qRgb(0, 0, 0));
  image.setPixel(1, 0, qRgb(0, 0, 1));
  image.setPixel(2, 0, qRgba(0, 0, 0, 0));
  image.setPixel(3, 0, qRgba(0, 0, 0, 128));  // half-covered black is still black
  EXPECT_EQ(BitmapToHex(image, 1), "900000000000000000");
}

// A missing file gives the same empty string as an empty file.
TEST(FileToHex, WritesEveryByteOfTheFile) {
  testsupport::TempDir dir(false);
  dir.Write("three.bin", Bytes("00 FF 41"));
  dir.Write("empty.bin", "");
  EXPECT_EQ(FileToHex(dir.File("three.bin")), "00FF41");
  EXPECT_EQ(FileToHex(dir.File("empty.bin")), "");
  EXPECT_EQ(FileToHex(dir.File("missing.bin")), "");
}

}  // namespace
