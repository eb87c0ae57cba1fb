#include "ui/skin/skin_loader.h"

#include <QPainterPath>
#include <QPolygon>

#include "encoding/bitmap_image.h"
#include "storage/databases.h"

namespace skin {

namespace {

// A phone picture is some hundred kilobytes; far more is no skin.
constexpr size_t kMaxPictureBytes = 16u << 20;

bool Load(const std::string& name, int createdHeight, const std::string& dataDir, LoadedSkin& skin,
          std::string& error) {
  if (name.empty() || !DBKeyExists(fDB->DBSkins, name)) {
    error = "Skins.DB holds no skin \"" + name + "\"";
    return false;
  }
  TSkinRecord record;
  if (DBGetRecord(fDB->DBSkins, name, record) != DBResult::Done) {
    error = "the skin \"" + name + "\" cannot be read";
    return false;
  }
  LoadedSkin loaded;
  loaded.name = record.Name.empty() ? name : record.Name;
  if (!ParseSkin(record, createdHeight, loaded.geometry, error)) return false;
  if (loaded.geometry.hasPicture) {
    const std::string path = dataDir + loaded.geometry.pictureFile;
    QImage image;
    std::string why;
    if (!LoadImageFile(path, image, why, kMaxPictureBytes)) {
      error = "the picture " + path + " cannot be loaded: " + why;
      return false;
    }
    loaded.picture = QPixmap::fromImage(image);
  }
  skin = std::move(loaded);
  return true;
}

}  // namespace

bool LoadSkin(const std::string& name, int createdHeight, const std::string& dataDir, LoadedSkin& skin,
              std::string& error) {
  try {
    return Load(name, createdHeight, dataDir, skin, error);
  } catch (const std::exception& e) {
    error = std::string("Skins.DB cannot be read: ") + e.what();
    return false;
  }
}

std::vector<std::string> SkinNames() { return DBReadKeys(fDB->DBSkins); }

QRegion OutlineRegion(const std::vector<Point>& outline) {
  QPolygon polygon;
  for (const Point& p : outline) polygon << QPoint(p.x, p.y);
  return QRegion(polygon, Qt::WindingFill);
}

QRegion RoundedRegion(int width, int height) {
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, width, height), 5, 5);  // 10 x 10 corner ellipses
  return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace skin
