/*
 * Loads a named skin for the main window. ReadRecord fetches and parses the Skins.DB record; Load
 * then reads its picture, either from an ImagesAhead that may already have decoded it or straight
 * from disk; and LoadSkin turns any thrown exception into an error text. DecodePictureAhead runs
 * the same record lookup early to start that decoding. The two region helpers turn outline points
 * or a plain size into a window mask.
 */
#include "ui/skin/skin_loader.h"

#include <QPainterPath>
#include <QPolygon>

#include <sys/stat.h>

#include "common/globals.h"
#include "encoding/bitmap_image.h"
#include "storage/databases.h"
#include "ui/images_ahead.h"

namespace skin {

namespace {

// A phone picture is some hundred kilobytes; far more is no skin.
constexpr size_t kMaxPictureBytes = 16u << 20;

// A user's own picture in the data folder comes before the shipped one of
// the same name.
std::string PicturePath(const std::string& file, const std::string& shippedDir) {
  struct stat st {};
  const std::string own = ApplicationDir + file;
  // An empty ApplicationDir would make own the bare file name, relative to the working directory,
  // so in that case it is not tried.
  if (!ApplicationDir.empty() && ::stat(own.c_str(), &st) == 0) return own;
  return shippedDir + file;
}

// The record of name and its geometry, without the picture.
bool ReadRecord(const std::string& name, int createdHeight, LoadedSkin& loaded, std::string& error) {
  if (name.empty() || !DBKeyExists(fDB->DBSkins, name)) {
    error = "Skins.DB holds no skin \"" + name + "\"";
    return false;
  }
  TSkinRecord record;
  if (DBGetRecord(fDB->DBSkins, name, record) != DBResult::Done) {
    error = "the skin \"" + name + "\" cannot be read";
    return false;
  }
  // A record without a stored name keeps the key it was found under.
  loaded.name = record.Name.empty() ? name : record.Name;
  return ParseSkin(record, createdHeight, loaded.geometry, error);
}

bool Load(const std::string& name, int createdHeight, const std::string& dataDir, LoadedSkin& skin,
          std::string& error, ImagesAhead* ahead) {
  // The skin is built in a local object and moved out only on success, so the caller's skin keeps
  // its old contents on any failure.
  LoadedSkin loaded;
  if (!ReadRecord(name, createdHeight, loaded, error)) return false;
  if (loaded.geometry.hasPicture) {
    const std::string path = PicturePath(loaded.geometry.pictureFile, dataDir);
    QImage image;
    std::string why;
    // Both ways share the 16 MiB limit, so a picture taken from ahead is bounded the same as one
    // read here.
    const bool read = ahead ? ahead->Load(path, image, why, kMaxPictureBytes)
                            : LoadImageFile(path, image, why, kMaxPictureBytes);
    if (!read) {
      error = "the picture " + path + " cannot be loaded: " + why;
      return false;
    }
    loaded.picture = QPixmap::fromImage(std::move(image));
  }
  skin = std::move(loaded);
  return true;
}

}  // namespace

bool LoadSkin(const std::string& name, int createdHeight, const std::string& dataDir, LoadedSkin& skin,
              std::string& error, ImagesAhead* ahead) {
  try {
    return Load(name, createdHeight, dataDir, skin, error, ahead);
  } catch (const std::exception& e) {
    error = std::string("Skins.DB cannot be read: ") + e.what();
    return false;
  }
}

void DecodePictureAhead(const std::string& name, int createdHeight, const std::string& dataDir, ImagesAhead& ahead) {
  LoadedSkin loaded;
  std::string error;
  try {
    // Every failure is silent here; a missing database, a bad record or a skin without a picture
    // returns before anything starts.
    if (!fDB || !ReadRecord(name, createdHeight, loaded, error) || !loaded.geometry.hasPicture) return;
  } catch (const std::exception&) {
    return;  // LoadSkin reports it
  }
  ahead.Start({PicturePath(loaded.geometry.pictureFile, dataDir)}, kMaxPictureBytes);
}

std::vector<std::string> SkinNames() { return DBReadKeys(fDB->DBSkins); }

QRegion OutlineRegion(const std::vector<Point>& outline) {
  QPolygon polygon;
  for (const Point& p : outline) polygon << QPoint(p.x, p.y);
  // Winding fill keeps self-crossing parts of an outline filled where the even-odd rule would
  // leave holes.
  return QRegion(polygon, Qt::WindingFill);
}

QRegion RoundedRegion(int width, int height) {
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, width, height), 5, 5);  // 10 x 10 corner ellipses
  return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace skin
