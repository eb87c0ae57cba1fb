#pragma once
// The picture of the "&SMS" button and of the send form's picture box: a
// 32 × 32 speech bubble with "SMS" in it.
#include <QImage>

#include "addin/host/command_bars.h"

namespace dorvane {

QImage ButtonFaceImage();
mailclient::FacePicture ToFacePicture(const QImage& image);

}  // namespace dorvane
