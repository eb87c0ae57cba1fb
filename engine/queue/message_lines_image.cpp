#include "engine/queue/message_lines_image.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/language.h"
#include "encoding/bitmap_image.h"
#include "encoding/pdu.h"
#include "encoding/smart_messaging.h"
#include "engine/queue/message_lines.h"
#include "platform/core/file_util.h"

namespace {

// The text with "%1", "%2", ... replaced by the values in order.
std::string Filled(std::string text, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string mark = "%" + std::to_string(i + 1);
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), values[i]);
  }
  return text;
}

}  // namespace

std::string ImageFileHex(const std::string& path, size_t maxBytes) {
  std::string bytes;
  switch (platform::ReadRegularFile(path, bytes, platform::Links::Follow, maxBytes)) {
    case platform::ReadResult::Ok: return TextToHex(bytes);
    case platform::ReadResult::TooLarge:
      throw MessageTooLargeError("The image file \"" + path + "\" is larger than the " +
                                 std::to_string(maxBytes) + " bytes a message holds");
    default: throw MessageLinesError("The image file cannot be read: " + platform::LastFileError());
  }
}

std::string GifFileHex(const std::string& path, size_t maxBytes) {
  const std::string hex = ImageFileHex(path, maxBytes);
  // The gateway shows the file as a GIF picture: anything else (another
  // image format, a text file) would go out as a picture it is not.
  PixelGrid grid;
  std::string error;
  const bool gifSignature = hex.rfind(TextToHex("GIF87a"), 0) == 0 || hex.rfind(TextToHex("GIF89a"), 0) == 0;
  if (!gifSignature || !LoadPixelGrid(path, grid, error))
    throw MessageLinesError("The image file \"" + path +
                                "\" is no GIF picture; the configured gateway takes GIF files only",
                            "msgGatewayTakesGifOnly");
  return hex;
}

std::string ImageBitmapHex(const std::string& path, int rows) {
  PixelGrid grid;
  std::string error;
  if (!LoadPixelGrid(path, grid, error))
    throw MessageLinesError("The image file \"" + path + "\" is no GIF picture: " + error);
  // The bitmap carries what the display shows, or nothing goes out: a larger
  // picture would lose what lies outside it, and a pixel that is neither
  // black nor white would go out white.
  const std::string kind = rows == kPictureRows ? "a picture message" : "a logo";
  // The box names the picture's own size or pixel beside the limits.
  if (grid.width > kBitmapWidth || grid.height > rows)
    throw MessageLinesError("The picture \"" + path + "\" is " + std::to_string(grid.width) + " x " +
                                std::to_string(grid.height) + " pixels; " + kind + " carries at most " +
                                std::to_string(kBitmapWidth) + " x " + std::to_string(rows),
                            "msgBitmapTooLarge",
                            GetMsgText("msgBitmapTooLarge") + " " +
                                Filled(GetMsgText("msgPictureSizeIs"),
                                       {std::to_string(grid.width), std::to_string(grid.height)}));
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      const std::uint32_t colour = grid.At(x, y);
      if (colour == 0 || colour == 0xFFFFFF) continue;
      char shown[16];
      std::snprintf(shown, sizeof shown, "#%06X", static_cast<unsigned>(colour));
      throw MessageLinesError("The picture \"" + path + "\" is not black and white (" + shown + " at " +
                                  std::to_string(x) + "," + std::to_string(y) + "); " + kind +
                                  " carries black and white pixels only",
                              "msgBitmapNotBlackAndWhite",
                              GetMsgText("msgBitmapNotBlackAndWhite") + " " +
                                  Filled(GetMsgText("msgPictureColourAt"),
                                         {shown, std::to_string(x), std::to_string(y)}));
    }
  return BitmapToHex(grid, rows);
}
