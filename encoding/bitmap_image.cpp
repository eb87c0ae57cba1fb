// Qt images as pixel grids for the bitmap encoder (GIF through Qt's reader).
#include "encoding/bitmap_image.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/core/file_util.h"

PixelGrid PixelGridFromImage(const QImage& image) {
  PixelGrid grid;
  if (image.isNull()) return grid;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  grid.width = argb.width();
  grid.height = argb.height();
  grid.colours.resize(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height));
  for (int y = 0; y < grid.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < grid.width; ++x) {
      // A transparent pixel shows the (white) background, not its palette colour.
      const QRgb pixel = line[x];
      grid.colours[static_cast<std::size_t>(y) * grid.width + x] = qAlpha(pixel) == 0 ? 0xFFFFFFu : (pixel & 0xFFFFFFu);
    }
  }
  return grid;
}

bool LoadImageFile(const std::string& path, QImage& image, std::string& error, size_t maxBytes) {
  std::string bytes;
  // Read as a file first: a FIFO or a device never blocks or feeds the reader.
  switch (platform::ReadRegularFile(path, bytes, platform::Links::Follow, maxBytes)) {
    case platform::ReadResult::Ok: break;
    case platform::ReadResult::TooLarge:
      error = "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    default: error = platform::LastFileError(); return false;
  }
  QByteArray data = QByteArray::fromStdString(bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  // The file's suffix names the format to try first, then the content decides.
  // The first try asks only the suffix's reader: letting every image plugin
  // look at the content loads them all (and the libraries they bring).
  const QByteArray suffix = QByteArray::fromStdString(platform::SuffixOf(path)).toLower();
  if (!suffix.isEmpty()) {
    QImageReader bySuffix(&buffer, suffix);
    bySuffix.setAutoDetectImageFormat(false);
    image = bySuffix.read();
    if (!image.isNull()) return true;
    buffer.seek(0);
  }
  QImageReader reader(&buffer);
  image = reader.read();
  if (image.isNull()) {
    error = reader.errorString().toStdString();
    return false;
  }
  return true;
}

bool LoadPixelGrid(const std::string& path, PixelGrid& grid, std::string& error) {
  QImage image;
  if (!LoadImageFile(path, image, error)) return false;
  grid = PixelGridFromImage(image);
  return true;
}

std::string BitmapToHex(const QImage& image, int rows) { return BitmapToHex(PixelGridFromImage(image), rows); }
