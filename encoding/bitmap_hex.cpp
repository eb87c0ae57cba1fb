// OTA bitmap rows of a one-bit picture, and the hex of a whole file.
#include "common/hex_digits.h"
#include "encoding/pdu.h"
#include "encoding/smart_messaging.h"
#include "platform/core/file_util.h"

std::uint32_t PixelGrid::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFF;
  const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  return index < colours.size() ? colours[index] : 0xFFFFFF;
}

std::string BitmapToHex(const PixelGrid& bitmap, int rows) {
  std::string hex;
  if (rows <= 0) return hex;
  hex.reserve(static_cast<std::size_t>(rows) * (kBitmapWidth / 4));
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < kBitmapWidth; x += 4) {
      int digit = 0;
      for (int bit = 0; bit < 4; ++bit)
        if (bitmap.At(x + bit, y) == 0) digit |= 8 >> bit;  // only exact black is ink
      hex.push_back(kHexDigits[digit]);
    }
  }
  return hex;
}

std::string FileToHex(const std::string& path) {
  // The user's own file, which may well be a link.
  std::string bytes;
  if (platform::ReadRegularFile(path, bytes, platform::Links::Follow) != platform::ReadResult::Ok) return "";
  return TextToHex(bytes);
}
