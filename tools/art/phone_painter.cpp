// Paints a phone design: rim and body, the face plate, earpiece and
// microphone slots, the screen's bezel, and the key caps around the key
// shapes' places, so each cap lies where the window's key shape takes the
// mouse press.
#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "tools/art/phone_designs.h"

namespace art {

namespace {

// The font is looked up by family name only, so the caps' lettering depends on the DejaVu files
// that RegisterFonts added to the application's font database.
constexpr const char* kFontFamily = "DejaVu Sans";
// This is indexed by a key's digit value. Digit 0 gives "+" and digit 1 gives an empty string, so
// the 1 key, like any key whose character is not a digit, is drawn as its character alone, centred
// on the cap.
constexpr const char* kLetters[10] = {"+", "", "abc", "def", "ghi", "jkl", "mno", "pqrs", "tuv", "wxyz"};

QFont Font(int pixels, bool bold) {
  QFont font(kFontFamily);
  font.setPixelSize(pixels);
  font.setBold(bold);
  // Hinting is off so the glyphs keep their outline shapes at the exact pixel size rather than
  // being fitted to the pixel grid.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// A cap is the key shape grown by 4 pixels left and right and 3 above and below. For example, a
// key at (100, 200) gets a cap from (96, 197) that is kKeyWidth + 8 wide and kKeyHeight + 6 high,
// so the painted cap covers the whole area where the window takes the press.
QRectF CapOf(QPoint key) {
  return QRectF(key.x(), key.y(), skin::kKeyWidth, skin::kKeyHeight).adjusted(-4, -3, 4, 3);
}

void PaintCap(QPainter& p, const PhoneDesign& d, const QRectF& cap, QColor top, QColor bottom) {
  // A soft shadow, then the cap with a light top edge.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  // The shadow is the cap's own shape moved 2 pixels down and painted first, so only a sliver
  // shows below the cap's bottom edge.
  const QRectF shadow = cap.translated(0, 2);
  if (d.roundKeys)
    p.drawEllipse(shadow);
  else
    p.drawRoundedRect(shadow, 10, 10);
  QLinearGradient gradient(cap.topLeft(), cap.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  p.setBrush(gradient);
  // The outline is the bottom colour darkened, so a light cap still shows an edge against the face
  // plate.
  p.setPen(QPen(bottom.darker(150), 1));
  if (d.roundKeys)
    p.drawEllipse(cap);
  else
    p.drawRoundedRect(cap, 10, 10);
}

// This is the glyph for function key 0. Qt arc angles are in sixteenths of a degree, so the arc
// runs from 25 to 155 degrees, an upturned curve with a small rounded block at each end.
void PaintHandset(QPainter& p, QPointF c, QColor colour) {
  p.setPen(QPen(colour, 3.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - 9, c.y() - 5, 18, 14), 25 * 16, 130 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(c.x() - 11, c.y() - 1, 7, 5), 2, 2);
  p.drawRoundedRect(QRectF(c.x() + 4, c.y() - 1, 7, 5), 2, 2);
}

void PaintPower(QPainter& p, QPointF c, QColor colour) {
  p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // The arc starts at 120 degrees and turns 300 degrees, ending at 60, which leaves a gap centred
  // on the top. The vertical stroke from 8 to 1 pixels above the centre stands in that gap.
  p.drawArc(QRectF(c.x() - 6.5, c.y() - 6, 13, 13), 120 * 16, 300 * 16);
  p.drawLine(QPointF(c.x(), c.y() - 8), QPointF(c.x(), c.y() - 1));
}

void PaintBackspace(QPainter& p, QPointF c, QColor colour) {
  p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // The five points make an outline pointing left, and the two crossing lines draw an X inside its
  // wider right part.
  const QPointF shape[] = {{c.x() - 10, c.y()},     {c.x() - 4, c.y() - 6}, {c.x() + 9, c.y() - 6},
                           {c.x() + 9, c.y() + 6}, {c.x() - 4, c.y() + 6}};
  p.drawPolygon(shape, 5);
  p.drawLine(QPointF(c.x() - 0.5, c.y() - 3), QPointF(c.x() + 5.5, c.y() + 3));
  p.drawLine(QPointF(c.x() - 0.5, c.y() + 3), QPointF(c.x() + 5.5, c.y() - 3));
}

void PaintMenu(QPainter& p, QPointF c, QColor colour) {
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
  for (int dy : {-5, 0, 5}) p.drawLine(QPointF(c.x() - 7, c.y() + dy), QPointF(c.x() + 7, c.y() + dy));
}

void PaintFunctionKeys(QPainter& p, const PhoneDesign& d) {
  const PhoneColours& k = d.colours;
  // Keys 0 to 3 are the function keys. Their index picks both the cap colour here and the glyph in
  // the switch below, so reordering keys changes both together.
  const QColor caps[4] = {k.sendKey, k.functionKey, k.functionKey, k.quitKey};
  for (int i = 0; i < 4; ++i) {
    const QRectF cap = CapOf(d.keys[i]);
    PaintCap(p, d, cap, caps[i].lighter(125), caps[i].darker(115));
    const QPointF c = cap.center();
    switch (i) {
      case 0: PaintHandset(p, c, k.functionGlyph); break;
      case 1: PaintBackspace(p, c, k.functionGlyph); break;
      case 2: PaintMenu(p, c, k.functionGlyph); break;
      default: PaintPower(p, c, k.functionGlyph); break;
    }
  }
}

void PaintKeypad(QPainter& p, const PhoneDesign& d) {
  const PhoneColours& k = d.colours;
  // Keys 4 onwards form the keypad. A digit key draws its digit right-aligned in the cap's left
  // half and its letters left-aligned from 3 pixels right of the centre; for example, "5" gets
  // "jkl".
  for (int i = 4; i < skin::kKeyCount; ++i) {
    const QRectF cap = CapOf(d.keys[i]);
    PaintCap(p, d, cap, k.keyTop, k.keyBottom);
    const QString character = QString::fromLatin1(skin::kKeyCharacters[i]);
    const int digit = character[0].isDigit() ? character[0].digitValue() : -1;
    const QString letters = digit >= 0 ? QString::fromLatin1(kLetters[digit]) : QString();
    p.setPen(k.keyText);
    if (letters.isEmpty()) {
      p.setFont(Font(16, true));
      p.drawText(cap, Qt::AlignCenter, character);
      continue;
    }
    p.setFont(Font(15, true));
    p.drawText(QRectF(cap.left(), cap.top(), cap.width() * 0.5, cap.height()),
               Qt::AlignRight | Qt::AlignVCenter, character);
    p.setPen(k.keyLetters);
    p.setFont(Font(8, false));
    p.drawText(QRectF(cap.center().x() + 3, cap.top(), cap.width() * 0.5 - 3, cap.height()),
               Qt::AlignLeft | Qt::AlignVCenter, letters);
  }
}

void PaintSlot(QPainter& p, const QRectF& slot, QColor colour) {
  p.setPen(QPen(colour.lighter(260), 1));
  p.setBrush(colour);
  // A corner radius of half the height turns both ends into semicircles.
  p.drawRoundedRect(slot, slot.height() / 2, slot.height() / 2);
}

}  // namespace

bool RegisterFonts() {
  const char* dir = "/usr/share/fonts/truetype/dejavu/";
  // Both files must load. The && skips the bold face once the regular one fails, and false is
  // returned if either fails.
  return QFontDatabase::addApplicationFont(QString(dir) + "DejaVuSans.ttf") >= 0 &&
         QFontDatabase::addApplicationFont(QString(dir) + "DejaVuSans-Bold.ttf") >= 0;
}

QImage PaintPhone(const PhoneDesign& d) {
  const PhoneColours& k = d.colours;
  // Painting order matters, because each layer covers the one before: rim, body, gloss, face
  // plate, slots, bezel, screen, chevron, and the caps last.
  QImage image(skin::kPhoneWidth, skin::kPhoneHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // The rim fills the outline exactly, so the window's shape shows no gap.
  p.setPen(Qt::NoPen);
  p.setBrush(k.rim);
  p.drawPolygon(d.outline, Qt::WindingFill);
  // The gradient spans the whole picture diagonally, not the body's own bounds, so the colours at
  // the body's corners depend on where the body sits in the picture.
  QLinearGradient bodyShade(0, 0, skin::kPhoneWidth, skin::kPhoneHeight);
  bodyShade.setColorAt(0, k.bodyTop);
  bodyShade.setColorAt(1, k.bodyBottom);
  p.setBrush(bodyShade);
  p.drawPath(d.body);
  // A gloss along the left side.
  QLinearGradient gloss(0, 0, skin::kPhoneWidth, 0);
  // White at alpha 60 fades to nothing a quarter of the picture's width from the left edge.
  gloss.setColorAt(0, QColor(255, 255, 255, 60));
  gloss.setColorAt(0.25, QColor(255, 255, 255, 0));
  p.setBrush(gloss);
  p.drawPath(d.body);

  // The face plate.
  QLinearGradient faceShade(d.face.topLeft(), d.face.bottomLeft());
  faceShade.setColorAt(0, k.face.lighter(108));
  faceShade.setColorAt(1, k.face.darker(108));
  p.setBrush(faceShade);
  p.setPen(QPen(k.face.darker(140), 1));
  p.drawRoundedRect(QRectF(d.face), 26, 26);

  // Earpiece above the bezel, microphone below the keypad.
  const QRectF bezel = QRectF(d.screen).adjusted(-10, -12, 10, 14);
  // The earpiece is 48 by 6, centred on the screen's centre, and its top lies 14 pixels above the
  // bezel's top.
  PaintSlot(p, QRectF(d.screen.center().x() - 24, bezel.top() - 14, 48, 6), k.slot);
  // The microphone's place follows key 13's bottom edge, and the slot lies 22 pixels below it, so
  // moving that key moves the slot.
  const double lastRow = d.keys[13].y() + skin::kKeyHeight;
  PaintSlot(p, QRectF(d.screen.center().x() - 14, lastRow + 22, 28, 5), k.slot);

  // The bezel with its glass edge; the display panel covers the screen.
  p.setPen(QPen(k.bezel.lighter(250), 1));
  p.setBrush(k.bezel);
  p.drawRoundedRect(bezel, 14, 14);
  p.setPen(Qt::NoPen);
  // This is the same panel colour ProgramIcon fills in when it lights the display.
  p.setBrush(QColor(0x9d, 0xb3, 0x9a));
  p.drawRect(d.screen);
  // A chevron mark in the bezel below the screen.
  p.setPen(QPen(k.bezel.lighter(400), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const double mx = d.screen.center().x() + 0.5, my = d.screen.bottom() + 5;
  const QPointF mark[] = {{mx - 6, my}, {mx, my + 6}, {mx + 6, my}};
  p.drawPolyline(mark, 3);

  PaintFunctionKeys(p, d);
  PaintKeypad(p, d);
  // The painter is ended before the image is returned, so all drawing is finished on it.
  p.end();
  return image;
}

}  // namespace art
