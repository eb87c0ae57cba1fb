#pragma once
// Windows made from a plain QWidget (the phone, the configuration window)
// are windows to a screen reader: Qt would report such a widget as a
// client area, so the reader neither lists nor announces it as a window.

// Installs the accessibility factory that reports them as windows (once;
// later calls do nothing).
void InstallWindowAccessibility();
