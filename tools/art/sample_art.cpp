// The samples are drawn without anti-aliasing in black and white, with a
// built-in pixel font, so the files never depend on the fonts at hand.
#include "tools/art/sample_art.h"

#include <QPainter>
#include <QPainterPath>
#include <map>

#include "tools/art/gif_writer.h"
#include "tools/art/phone_designs.h"

namespace art {

namespace {

// Letters of a 5 x 7 pixel font, row by row, '#' set.
const std::map<char, const char*>& PixelFont() {
  // Each letter has 35 characters, 5 per row for 7 rows, read as row * 5 + col. Only these ten
  // characters exist in the font.
  static const std::map<char, const char*> font = {
      {'A', ".###.#...##...#######...##...##...#"}, {'E', "######....#....####.#....#....#####"},
      {'H', "#...##...##...#######...##...##...#"}, {'I', ".###...#....#....#....#....#...###."},
      {'L', "#....#....#....#....#....#....#####"}, {'M', "#...###.###.#.##...##...##...##...#"},
      {'O', ".###.#...##...##...##...##...#.###."}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
      {'V', "#...##...##...##...##...#.#.#...#.."}, {'!', "..#....#....#....#....#.........#.."},
  };
  return font;
}

// A character missing from the font, such as a space or a lower-case letter, draws nothing but
// still advances 6 pixels: 5 for the letter and 1 for the gap. For example, "HELLO!" at x 32 ends
// at pixel 67, inside the frame that reaches 70.
void PutText(QImage& image, int x, int y, const std::string& text) {
  for (char c : text) {
    auto it = PixelFont().find(c);
    if (it != PixelFont().end())
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (it->second[row * 5 + col] == '#') image.setPixel(x + col, y + row, qRgb(0, 0, 0));
    x += 6;
  }
}

QImage Canvas(int width, int height) {
  // The canvas is opaque white with no alpha, so GifOf sees only the grey level of each pixel.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

std::string GifOf(const QImage& image) {
  // A pixel counts as set when its grey level is below 128, so anti-aliased grey edges would split
  // by darkness; drawing stays black on white.
  return TwoColourGif(image.width(), image.height(),
                      [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; });
}

}  // namespace

std::string SamplePictureGif() {
  QImage image = Canvas(72, 28);
  {
    // The painter lives in an inner scope, so it ends before PutText writes pixels and GifOf reads
    // them.
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A smiling face on the left.
    p.drawEllipse(2, 2, 23, 23);
    p.fillRect(9, 9, 2, 3, Qt::black);
    p.fillRect(17, 9, 2, 3, Qt::black);
    // The arc runs from 200 to 340 degrees, in sixteenths, across the lower part of the circle:
    // the smile.
    p.drawArc(8, 10, 12, 9, 200 * 16, 140 * 16);
    // A frame around the greeting.
    p.drawRoundedRect(29, 5, 41, 17, 4, 4);
  }
  PutText(image, 32, 10, "HELLO!");
  return GifOf(image);
}

std::string SampleLogoGif() {
  QImage image = Canvas(72, 14);
  {
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    // A little phone: body, screen and keys.
    p.drawRect(4, 1, 8, 12);
    p.fillRect(6, 3, 5, 4, Qt::black);
    for (int y : {9, 11})
      for (int x : {6, 8, 10}) image.setPixel(x, y, qRgb(0, 0, 0));
  }
  // Seven letters at 6 pixels each run from x 20 to 61, inside the 72-pixel width.
  PutText(image, 20, 4, "VELMIRA");
  return GifOf(image);
}

QImage ProgramIcon(int size) {
  // The icon is painted from the first design. It is scaled to the icon's height and centred
  // horizontally; the screen rectangle is scaled by the same factor and shifted by the same
  // offset, so the lit display lands on the scaled screen.
  const PhoneDesign design = PhoneDesigns().front();
  const QImage phone = PaintPhone(design);
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QImage scaled = phone.scaledToHeight(size, Qt::SmoothTransformation);
  p.drawImage((size - scaled.width()) / 2, 0, scaled);
  // The display lit with a message: three lines of text.
  const double scale = static_cast<double>(size) / skin::kPhoneHeight;
  const QRectF screen(QRectF(design.screen).topLeft() * scale, QRectF(design.screen).size() * scale);
  const QRectF placed = screen.translated((size - scaled.width()) / 2.0, 0);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(placed, QColor(0x9d, 0xb3, 0x9a));
  // The pen width grows with the icon, 1 pixel up to size 64 and 4 pixels at 256.
  p.setPen(QPen(QColor(0x1d, 0x2a, 0x1c), std::max(1.0, size / 64.0), Qt::SolidLine, Qt::RoundCap));
  for (int line = 0; line < 3; ++line) {
    // The lines sit at 28, 50 and 72 percent of the display's height. Each starts 15 percent in
    // from the left; the third stops 45 percent short of the right edge instead of 15, so it reads
    // as a shorter last line.
    const double y = placed.top() + placed.height() * (0.28 + 0.22 * line);
    const double right = placed.right() - placed.width() * (line == 2 ? 0.45 : 0.15);
    p.drawLine(QPointF(placed.left() + placed.width() * 0.15, y), QPointF(right, y));
  }
  return icon;
}

}  // namespace art
