#pragma once
// Shows a window, lets it paint, and writes what it shows as a PNG file.
#include <QString>

class QWidget;

// False (with a line on standard error) when the file cannot be written.
bool SaveWindowPicture(QWidget& window, const QString& path);
