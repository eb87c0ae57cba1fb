#pragma once
// The two ways an image enters a message record: the file's bytes, or the
// bitmap of the picture. Both raise MessageLinesError when the file is unfit.
#include <string>

// Two hex digits per byte of the file.
std::string ImageFileHex(const std::string& path);
// The picture read as a GIF, as OTA bitmap hex of `rows` rows of 72 pixels.
std::string ImageBitmapHex(const std::string& path, int rows);
