#include "engine/queue/message_lines_image.h"

#include "encoding/bitmap_image.h"
#include "encoding/smart_messaging.h"
#include "engine/queue/message_lines.h"
#include "platform/core/file_util.h"

std::string ImageFileHex(const std::string& path) {
  std::string hex = FileToHex(path);
  if (hex.empty() && !platform::FileExists(path))
    throw MessageLinesError("The image file \"" + path + "\" cannot be read");
  return hex;
}

std::string ImageBitmapHex(const std::string& path, int rows) {
  PixelGrid grid;
  std::string error;
  if (!LoadPixelGrid(path, grid, error))
    throw MessageLinesError("The image file \"" + path + "\" is no GIF picture: " + error);
  return BitmapToHex(grid, rows);
}
