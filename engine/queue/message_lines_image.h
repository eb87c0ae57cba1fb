#pragma once
// The two ways an image enters a message record: the file's bytes, or the
// bitmap of the picture. Both raise MessageLinesError when the file is unfit.
#include <cstddef>
#include <string>

// Two hex digits per byte of the file; a file of more than maxBytes bytes is
// refused (and read no further).
std::string ImageFileHex(const std::string& path, size_t maxBytes);
// As ImageFileHex, for a file that must be a GIF picture (a gateway that
// takes the file itself); any other file is refused.
std::string GifFileHex(const std::string& path, size_t maxBytes);
// The picture read as a GIF, as OTA bitmap hex of `rows` rows of 72 pixels.
std::string ImageBitmapHex(const std::string& path, int rows);
