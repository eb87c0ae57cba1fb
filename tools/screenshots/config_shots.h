#pragma once
// The configuration window's tabs, the service dialog and the setup wizard's
// screens as PNG files, rendered with fixture data in the current home.
#include <QString>

// Writes config-*.png, service-*.png and wizard-*.png into out (with a
// trailing '/'); false when a file could not be written.
bool ShootConfigurationWindows(const QString& out);
