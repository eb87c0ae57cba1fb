#pragma once
// Reading a skin for the main window: the record from Skins.DB, its geometry
// and its picture, all checked before anything is applied.
#include <QPixmap>
#include <QRegion>
#include <string>
#include <vector>

#include "ui/skin/skin_geometry.h"

class ImagesAhead;

namespace skin {

struct LoadedSkin {
  std::string name;
  SkinGeometry geometry;
  QPixmap picture;  // null for a skin without a picture
};

// The record of name (Skins.DB in ApplicationDir), parsed, and its picture
// loaded from ApplicationDir when the file is there (a user's own skin),
// else from dataDir, the shipped files (taken from ahead when it was
// decoded there). False
// with the reason when the name has no record, the record is faulty or the
// picture cannot be loaded.
bool LoadSkin(const std::string& name, int createdHeight, const std::string& dataDir, LoadedSkin& skin,
              std::string& error, ImagesAhead* ahead = nullptr);
// Starts decoding the picture of the skin name in ahead, for a LoadSkin to
// come; nothing when the skin has no picture or no usable record (LoadSkin
// says why).
void DecodePictureAhead(const std::string& name, int createdHeight, const std::string& dataDir, ImagesAhead& ahead);
// The names of Skins.DB in key order.
std::vector<std::string> SkinNames();

// The region of an outline polygon, filled by the winding rule.
QRegion OutlineRegion(const std::vector<Point>& outline);
// A rectangle of the given size with corners rounded by 10 x 10 pixels.
QRegion RoundedRegion(int width, int height);

}  // namespace skin
