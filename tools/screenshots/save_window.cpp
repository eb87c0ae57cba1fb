/*
 * Shows the window, runs pending events so it paints, then grabs and saves it; a failure prints
 * the path.
 */
#include "tools/screenshots/save_window.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

bool SaveWindowPicture(QWidget& window, const QString& path) {
  window.show();
  QApplication::processEvents();
  if (window.grab().save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}
