#pragma once
// Reading a skin for the main window: the record from Skins.DB, its geometry
// and its picture, all checked before anything is applied.
#include <QPixmap>
#include <QRegion>
#include <string>
#include <vector>

#include "ui/skin/skin_geometry.h"

namespace skin {

struct LoadedSkin {
  std::string name;
  SkinGeometry geometry;
  QPixmap picture;  // null for a skin without a picture
};

// The record of name (Skins.DB in ApplicationDir), parsed, and its picture
// loaded from dataDir. False with the reason when the name has no record,
// the record is faulty or the picture cannot be loaded.
bool LoadSkin(const std::string& name, int createdHeight, const std::string& dataDir, LoadedSkin& skin,
              std::string& error);
// The names of Skins.DB in key order.
std::vector<std::string> SkinNames();

// The region of an outline polygon, filled by the winding rule.
QRegion OutlineRegion(const std::vector<Point>& outline);
// A rectangle of the given size with corners rounded by 10 x 10 pixels.
QRegion RoundedRegion(int width, int height);

}  // namespace skin
