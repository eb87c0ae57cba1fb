/*
 * Builds a complete GIF89a file in memory with a two-entry palette, black at index 0 and white at
 * index 1, asking the predicate for each pixel in row order. A clear code comes before every
 * second pixel, so the LZW table never grows far enough to widen codes past three bits. Codes are
 * packed least-significant bit first and cut into sub-blocks of at most 255 bytes.
 */
#include "tools/art/gif_writer.h"

#include <cstdint>

namespace art {

std::string TwoColourGif(int width, int height, const std::function<bool(int, int)>& black) {
  std::string gif = "GIF89a";
  auto le16 = [&](int v) {
    gif += static_cast<char>(v & 0xFF);
    gif += static_cast<char>((v >> 8) & 0xFF);
  };
  le16(width);
  le16(height);
  gif += static_cast<char>(0x80);  // global colour table of two entries
  gif += '\0';                     // background colour index
  gif += '\0';                     // no aspect ratio
  gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);  // 0 black, 1 white
  gif += ',';                                         // image descriptor
  le16(0);
  le16(0);
  le16(width);
  le16(height);
  gif += '\0';
  gif += '\x02';  // minimum code size: codes 0-3 colours, 4 clear, 5 end
  std::string data;
  uint32_t bits = 0;
  int count = 0;
  auto putCode = [&](int code) {
    bits |= static_cast<uint32_t>(code) << count;
    count += 3;
    while (count >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (n++ % 2 == 0) putCode(4);
      putCode(black(x, y) ? 0 : 1);
    }
  putCode(5);
  // The end code can leave up to seven bits pending, and they go out as one final byte.
  if (count > 0) data += static_cast<char>(bits & 0xFF);
  for (size_t i = 0; i < data.size(); i += 255) {
    const std::string block = data.substr(i, 255);
    gif += static_cast<char>(block.size());
    gif += block;
  }
  gif += '\0';
  gif += ';';
  return gif;
}

}  // namespace art
