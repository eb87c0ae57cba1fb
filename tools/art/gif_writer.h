#pragma once
// Writes two-colour GIF files (Qt reads GIFs but has no writer). The LZW
// stream starts afresh every two pixels, so every code stays three bits wide:
// larger than a tuned encoder, but plain and exactly reproducible.
#include <functional>
#include <string>

namespace art {

// black(x, y) tells which pixels are black; the others are white.
std::string TwoColourGif(int width, int height, const std::function<bool(int, int)>& black);

}  // namespace art
