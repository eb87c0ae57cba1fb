/*
 * Shows a tray icon for a command-line run and, while it is shown, routes the session log's hint
 * text into its tooltip through SetTrayHintEcho.
 */
#include "ui/tray_status.h"

#include <QCoreApplication>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "common/session_log.h"
#include "platform/qt_text.h"

namespace {

QIcon SendingIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setBrush(QColor(0, 120, 215));
  painter.drawEllipse(1, 1, 14, 14);
  return QIcon(pixmap);
}

}  // namespace

TrayStatus::TrayStatus() = default;

TrayStatus::~TrayStatus() { SetTrayHintEcho(nullptr); }

bool TrayStatus::Show() {
  // A run that started as a later run has no GUI application: no tray.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
      !QSystemTrayIcon::isSystemTrayAvailable())
    return false;
  icon_ = std::make_unique<QSystemTrayIcon>(SendingIcon());
  icon_->setToolTip("Sending ...");
  icon_->show();
  // show() can fail without an error when no tray accepts the icon, so visibility is checked and
  // the icon is dropped on failure.
  if (!icon_->isVisible()) {
    icon_.reset();
    return false;
  }
  QSystemTrayIcon* icon = icon_.get();
  SetTrayHintEcho([icon](const std::string& text) {
    icon->setToolTip("Sending ...[" + platform::AnsiToQString(text) + "]");
  });
  return true;
}

bool TrayStatus::Hide() {
  if (!icon_) return true;
  // The echo holds a raw pointer to the icon, so it is cleared before the icon is destroyed; the
  // destructor clears it for the same reason.
  SetTrayHintEcho(nullptr);
  icon_->hide();
  const bool hidden = !icon_->isVisible();
  icon_.reset();
  return hidden;
}

bool TrayStatus::Visible() const { return icon_ && icon_->isVisible(); }
