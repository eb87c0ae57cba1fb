#pragma once
// The image side of the bitmap encoder: Qt images and GIF files as pixel grids.
#include <QImage>
#include <string>

#include "encoding/smart_messaging.h"

// Colour values of an image; a fully transparent pixel reads as white.
PixelGrid PixelGridFromImage(const QImage& image);
// Reads a picture file (any format Qt reads), following a link, from a
// regular file only: a FIFO, a device or a folder is refused without
// blocking, and so is a file above maxBytes (when above 0). False with the
// reason, naming the file.
bool LoadImageFile(const std::string& path, QImage& image, std::string& error, size_t maxBytes = 0);
// Reads a GIF (or any format Qt reads) into a grid; false with a reason when
// the file cannot be read as a picture.
bool LoadPixelGrid(const std::string& path, PixelGrid& grid, std::string& error);
std::string BitmapToHex(const QImage& image, int rows);
