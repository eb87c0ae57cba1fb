/*
 * Defines the two phone skins the art tool paints and turns each one into a skin record. A design
 * holds an outline polygon, a filled body path inset 2.5 pixels from that outline, face and screen
 * rectangles, key centres and a colour list. PhoneDesigns returns Graphite and then Pebble.
 * SkinRecordOf writes the outline and keys as slash-separated x,y pairs and derives the control
 * position from the screen. PlainSkinRecord describes a skin that has no picture.
 */
#include <cmath>
#include <numbers>

#include "tools/art/phone_designs.h"

namespace art {

namespace {

// Points of a quarter arc from angle a0 to a1 (degrees, y downwards), steps segments.
void AddArc(QPolygon& polygon, QPointF centre, double rx, double ry, double a0, double a1, int steps) {
  // i runs up to steps inclusive, so both end angles are emitted and an arc adds steps+1 points.
  for (int i = 0; i <= steps; ++i) {
    // For a0=180, a1=270 and steps=4 the angles are 180, 202.5, 225, 247.5 and 270; with y
    // downwards this climbs from the left edge to the top edge.
    const double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180.0;
    polygon << QPoint(static_cast<int>(std::lround(centre.x() + rx * std::cos(a))),
                      static_cast<int>(std::lround(centre.y() + ry * std::sin(a))));
  }
}

// A rectangle with rounded corners, one radius on top and one below.
QPainterPath RoundedBody(const QRectF& r, double top, double bottom) {
  QPainterPath path;
  path.moveTo(r.left(), r.top() + top);
  // arcTo draws a straight line from the current point to each arc's start, so the four corners
  // alone also produce the straight sides. The negative sweeps run clockwise on screen: top-left,
  // top-right, bottom-right, bottom-left.
  path.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
  path.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
  path.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
  path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
  path.closeSubpath();
  return path;
}

// Keypad rows 1 2 3 / 4 5 6 / 7 8 9 / * 0 #, in Digits order after the four
// function keys: 1..9, 0, *, #.
void PlaceKeypad(std::array<QPoint, skin::kKeyCount>& keys, const std::array<int, 3>& columns,
                 const std::array<int, 4>& rows) {
  // Digit d goes to index 3+d at column (d-1)%3 and row (d-1)/3; for example, 5 lands at keys[8]
  // in the middle column of the second row.
  for (int digit = 1; digit <= 9; ++digit)
    keys[3 + digit] = QPoint(columns[(digit - 1) % 3], rows[(digit - 1) / 3]);
  keys[13] = QPoint(columns[1], rows[3]);  // 0
  keys[14] = QPoint(columns[0], rows[3]);  // *
  keys[15] = QPoint(columns[2], rows[3]);  // #
}

// A candy-bar phone in graphite with a stub antenna on its top right.
PhoneDesign Graphite() {
  PhoneDesign d;
  d.name = "Graphite";
  d.fileName = "skin_graphite.png";
  const int left = 14, right = 246, top = 24, bottom = 550, rTop = 34, rBottom = 44;
  QPolygon& o = d.outline;
  // The outline runs clockwise: the top-left corner, the antenna (rising from y=24 to y=0), then
  // the top-right, bottom-right and bottom-left corners.
  AddArc(o, QPointF(left + rTop, top + rTop), rTop, rTop, 180, 270, 4);
  // The antenna stands on the top edge.
  o << QPoint(172, top) << QPoint(174, 5) << QPoint(179, 0) << QPoint(197, 0) << QPoint(202, 5)
    << QPoint(204, top);
  AddArc(o, QPointF(right - rTop, top + rTop), rTop, rTop, 270, 360, 4);
  AddArc(o, QPointF(right - rBottom, bottom - rBottom), rBottom, rBottom, 0, 90, 4);
  AddArc(o, QPointF(left + rBottom, bottom - rBottom), rBottom, rBottom, 90, 180, 4);
  // The rectangle is shrunk by 2.5 on every side and the radii by 2.5, so the body's corners stay
  // concentric with the outline's.
  const QPainterPath body = RoundedBody(QRectF(left, top, right - left, bottom - top).adjusted(2.5, 2.5, -2.5, -2.5),
                                        rTop - 2.5, rBottom - 2.5);
  QPainterPath antenna;
  // This spans y=3 to y=33, overlapping the body's top edge at 24 so that the union forms one
  // shape.
  antenna.addRoundedRect(QRectF(176, 3, 24, top + 6), 6, 6);
  d.body = body.united(antenna);
  d.face = QRect(22, 56, 216, 446);
  d.screen = QRect(34, 76, skin::kPanelWidth, skin::kPanelHeight);
  // The four function keys share one row, 56 pixels apart.
  d.keys[0] = QPoint(24, 264);
  d.keys[1] = QPoint(80, 264);
  d.keys[2] = QPoint(136, 264);
  d.keys[3] = QPoint(192, 264);
  PlaceKeypad(d.keys, {38, 108, 178}, {318, 366, 414, 462});
  d.browserOffset = 130;
  d.colours = {QColor(0x0c, 0x0e, 0x10), QColor(0x3b, 0x41, 0x47), QColor(0x1d, 0x20, 0x23),
               QColor(0x2a, 0x2e, 0x33), QColor(0x0b, 0x0d, 0x0f), QColor(0xe9, 0xec, 0xef),
               QColor(0xb7, 0xbe, 0xc6), QColor(0x1b, 0x1e, 0x21), QColor(0x4d, 0x56, 0x5f),
               QColor(0x2e, 0x9e, 0x4f), QColor(0xc8, 0x37, 0x2d), QColor(0x59, 0x62, 0x6b),
               QColor(0xf2, 0xf4, 0xf6), QColor(0x08, 0x09, 0x0a)};
  return d;
}

// A rounded phone in silver and blue, wider at its keys.
PhoneDesign Pebble() {
  PhoneDesign d;
  d.name = "Pebble";
  d.fileName = "skin_pebble.png";
  const double cx = 130, rx = 118, topCy = 96, topRy = 90, bottomCy = 456, bottomRy = 94;
  QPolygon& o = d.outline;
  // Each half-ellipse adds 11 points: the top goes from the left via the top to the right, and the
  // bottom goes from the right via the bottom back to the left.
  AddArc(o, QPointF(cx, topCy), rx, topRy, 180, 360, 10);
  AddArc(o, QPointF(cx, bottomCy), rx, bottomRy, 0, 180, 10);
  QPainterPath body;
  body.moveTo(cx - rx + 2.5, topCy);
  body.arcTo(QRectF(cx - rx + 2.5, topCy - topRy + 2.5, 2 * rx - 5, 2 * topRy - 5), 180, -180);
  // This is the straight right side, from where the top arc ends down to where the bottom arc
  // starts; closeSubpath adds the left side.
  body.lineTo(cx + rx - 2.5, bottomCy);
  body.arcTo(QRectF(cx - rx + 2.5, bottomCy - bottomRy + 2.5, 2 * rx - 5, 2 * bottomRy - 5), 0, -180);
  body.closeSubpath();
  d.body = body;
  d.face = QRect(20, 74, 220, 440);
  d.screen = QRect(34, 92, skin::kPanelWidth, skin::kPanelHeight);
  d.keys[0] = QPoint(22, 280);
  d.keys[1] = QPoint(80, 292);
  d.keys[2] = QPoint(136, 292);
  d.keys[3] = QPoint(194, 280);
  PlaceKeypad(d.keys, {40, 108, 176}, {340, 386, 432, 478});
  d.browserOffset = 100;
  d.roundKeys = true;
  d.colours = {QColor(0x4f, 0x5f, 0x70), QColor(0xe4, 0xea, 0xf0), QColor(0x9c, 0xad, 0xbf),
               QColor(0xcf, 0xd8, 0xe2), QColor(0x17, 0x20, 0x2b), QColor(0xff, 0xff, 0xff),
               QColor(0xdc, 0xe4, 0xec), QColor(0x1d, 0x4e, 0x89), QColor(0x6b, 0x86, 0xa6),
               QColor(0x3a, 0xa3, 0x5b), QColor(0xd0, 0x46, 0x3b), QColor(0x1d, 0x4e, 0x89),
               QColor(0xff, 0xff, 0xff), QColor(0x2c, 0x3a, 0x49)};
  return d;
}

std::string Pair(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

std::vector<PhoneDesign> PhoneDesigns() { return {Graphite(), Pebble()}; }

TSkinRecord SkinRecordOf(const PhoneDesign& design) {
  TSkinRecord r;
  r.Name = design.name;
  r.FileName = design.fileName;
  // For Graphite the first two points give "14,58/17,45": angle 180 yields (48-34, 58), and angle
  // 202.5 yields 48-31.4 and 58-13.0, rounded to the nearest integer.
  for (int i = 0; i < design.outline.size(); ++i)
    r.Cut += (i ? "/" : "") + Pair(design.outline[i].x(), design.outline[i].y());
  // For Graphite this is x=34 and y=76+130 minus kPanelTopOffset.
  r.Control = Pair(design.screen.left(),
                   design.screen.top() - skin::kPanelTopOffset + design.browserOffset);
  r.BrowserOffset = std::to_string(design.browserOffset);
  for (int i = 0; i < skin::kKeyCount; ++i)
    r.Digits += (i ? "/" : "") + Pair(design.keys[i].x(), design.keys[i].y());
  return r;
}

TSkinRecord PlainSkinRecord() {
  TSkinRecord r;
  r.Name = "Plain";
  r.FileName = "NONE";
  r.Cut = "0,0";
  r.Control = "2,2";
  // Cut is a single point and Digits stays empty, so the record carries no outline or key
  // positions.
  r.BrowserOffset = std::to_string(skin::kPanelTopOffset);
  return r;
}

}  // namespace art
