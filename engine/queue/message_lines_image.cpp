#include "engine/queue/message_lines_image.h"

#include "encoding/bitmap_image.h"
#include "encoding/pdu.h"
#include "encoding/smart_messaging.h"
#include "engine/queue/message_lines.h"
#include "platform/core/file_util.h"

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
  return BitmapToHex(grid, rows);
}
