#pragma once
// The phone window with every shipped skin and the send dialog as PNG files,
// rendered with fixture data in the current home.
#include <QString>

// Writes phone-<skin>.png and send-dialog.png into out (with a trailing '/');
// data is the folder of the shipped files; false when a file could not be written.
bool ShootPhoneWindows(const QString& data, const QString& out);
