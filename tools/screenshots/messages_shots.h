#pragma once
// The configuration window's Messages tab as a PNG file, with a small store
// of messages and user folders in the current home.
#include <QString>

// Writes config-messages.png into out (with a trailing '/'); false when it
// could not be written.
bool ShootMessagesTab(const QString& out);
