#pragma once
// A skin record read into the geometry of the main window, knowing no widget:
// the outline that cuts the window, the key shapes' places, the display
// panel's place and the window's size. A record is checked completely here,
// so a bad skin is refused before anything of it is applied.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "storage/records.h"
#include "ui/skin/skin_layout.h"

namespace skin {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct SkinGeometry {
  bool hasPicture = false;   // FileName is not "NONE"
  std::string pictureFile;   // FileName as stored, relative to the program's data
  // The outline shifted by the created height, its first point repeated at
  // the end; for a skin without a picture the window keeps its whole area.
  std::vector<Point> outline;
  // Places of the key shapes in Digits order; a shape without one keeps its
  // place (also every shape of a skin without a picture).
  std::array<std::optional<Point>, kKeyCount> keys;
  Point panel;  // the display panel's top-left corner
  int width = 0, height = 0;
  bool operator==(const SkinGeometry&) const = default;
};

// The outline's y shift: the main window's created height minus the base.
inline int OutlineShift(int createdHeight) { return createdHeight - kOutlineBaseHeight; }

// Reads a skin record. False with a reason (for the log) when a number of
// Cut, Control or Digits is no decimal integer, an item is empty (also a
// trailing "/"), an item is no "x,y" pair, or Cut holds more than 49 pairs;
// geometry is then left as it was. BrowserOffset reads 0 when it is no number.
bool ParseSkin(const TSkinRecord& record, int createdHeight, SkinGeometry& geometry, std::string& error);

// A decimal integer with an optional sign (blanks around it allowed); false
// for anything else, also for numbers beyond the window's reach.
bool ParseSkinNumber(const std::string& text, int& value);

}  // namespace skin
