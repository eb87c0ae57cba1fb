#pragma once
// The phones we ship as skins. Each design is geometry and colours; the
// picture is painted from it and its Skins.DB record is computed from the
// same numbers, so the picture and the record cannot disagree.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <array>
#include <string>
#include <vector>

#include "storage/records.h"
#include "ui/skin/skin_layout.h"

namespace art {

struct PhoneColours {
  QColor rim, bodyTop, bodyBottom, face, bezel, keyTop, keyBottom, keyText, keyLetters;
  QColor sendKey, quitKey, functionKey, functionGlyph, slot;
};

struct PhoneDesign {
  std::string name;      // the record's key
  std::string fileName;  // the picture, beside the program
  QPolygon outline;      // the window's shape, in picture co-ordinates
  QPainterPath body;     // the smooth body just inside the outline
  QRect face;            // the plate that carries screen and keys
  QRect screen;          // the display panel's place
  std::array<QPoint, skin::kKeyCount> keys;  // key shapes' top-left corners, Digits order
  int browserOffset = 0;  // stored; Control's y is the screen's top - 130 + this
  bool roundKeys = false;
  PhoneColours colours;
};

// The shipped phones, in the order the record file lists them.
std::vector<PhoneDesign> PhoneDesigns();

// The skin record of a design ("Cut", "Control", "BrowserOffset", "Digits").
TSkinRecord SkinRecordOf(const PhoneDesign& design);
// The record of the plain window without a phone picture.
TSkinRecord PlainSkinRecord();

// Paints the phone picture (kPhoneWidth x kPhoneHeight, transparent outside
// the body). Needs the DejaVu fonts registered (RegisterFonts).
QImage PaintPhone(const PhoneDesign& design);
// Registers the DejaVu fonts from their Debian place; false when missing.
bool RegisterFonts();

}  // namespace art
