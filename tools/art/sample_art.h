#pragma once
// The sample picture and logo shown on the phone's display before the user
// chooses files of their own, and the program's icon.
#include <QImage>
#include <string>

namespace art {

std::string SamplePictureGif();  // 72 x 28
std::string SampleLogoGif();     // 72 x 14
// The icon: a small phone on a transparent square of the given size.
QImage ProgramIcon(int size);

}  // namespace art
