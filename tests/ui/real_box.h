#pragma once
// Runs one user action with the real Qt boxes in force and reads the first
// box it shows (its text format and text), then presses the box's default
// button. The boxes in force before come back afterwards.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/ui_services.h"
#include "ui/qt_ui_services.h"

struct ShownBox {
  bool shown = false;
  Qt::TextFormat format = Qt::AutoText;
  std::string text;  // UTF-8
};

inline ShownBox CatchRealBox(const std::function<void()>& action) {
  platform::UiServices* before = &platform::Ui();
  QtUiServices real;
  platform::SetUiServices(&real);
  ShownBox seen;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    poll.stop();
    seen.shown = true;
    seen.format = box->textFormat();
    seen.text = box->text().toStdString();
    if (QPushButton* b = box->defaultButton()) b->click();
    else box->buttons().front()->click();
  });
  poll.start();
  action();
  poll.stop();
  platform::SetUiServices(before);
  return seen;
}
