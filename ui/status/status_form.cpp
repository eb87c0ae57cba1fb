/*
 * Implements the always-on-top status window that the engine drives through StatusWindow. Show,
 * Close and OfferCancel switch between a line-only size and a taller one with the Cancel button
 * below the line. Mark and SetLine write the line, and the textChanged hook clears it once it
 * passes 50 characters. The cancel flag is set by the button and reset on each Show and
 * OfferCancel.
 */
#include "ui/status/status_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/qt_text.h"

StatusForm::StatusForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("StatusForm");
  setWindowTitle("Status");  // not translated
  setFixedSize(kWidth, kHeight);
  tbStatus = new QLineEdit(this);
  tbStatus->setObjectName("tbStatus");
  tbStatus->setAccessibleName("Status");
  tbStatus->setReadOnly(true);
  tbStatus->setFocusPolicy(Qt::NoFocus);
  tbStatus->setGeometry(0, 0, kWidth, kLineHeight);
  connect(tbStatus, &QLineEdit::textChanged, this, &StatusForm::tbStatusChange);
  bCancel = new QPushButton("Cancel", this);
  bCancel->setObjectName("bCancel");
  bCancel->setAccessibleName("Cancel");
  bCancel->setGeometry(0, kLineHeight, kWidth, kButtonHeight);
  bCancel->hide();
  connect(bCancel, &QPushButton::clicked, this, [this] {
    cancelPressed_ = true;
    // Said at once: the run stops after the command under way.
    bCancel->setEnabled(false);
  });
}

void StatusForm::WithoutCancel() {
  bCancel->hide();
  setFixedSize(kWidth, kHeight);
}

void StatusForm::OfferCancel() {
  cancelPressed_ = false;
  bCancel->setEnabled(true);
  // 21 + 26 gives a height of 47, making room for the button below the line.
  setFixedSize(kWidth, kLineHeight + kButtonHeight);
  bCancel->show();
}

void StatusForm::Show() {
  cancelPressed_ = false;
  WithoutCancel();
  show();
  // Centred by its frame, which is known once it is shown.
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  raise();
}

void StatusForm::Close() {
  hide();
  WithoutCancel();
}

void StatusForm::Mark() { tbStatus->setText(tbStatus->text() + '*'); }

void StatusForm::SetLine(const std::string& text) { tbStatus->setText(platform::AnsiToQString(text)); }

void StatusForm::showEvent(QShowEvent* event) {
  tbStatus->clear();
  QWidget::showEvent(event);
}

void StatusForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) tbStatus->clear();
  QWidget::changeEvent(event);
}

void StatusForm::tbStatusChange(const QString& text) {
  // This also fires on setText, so the 51st mark from Mark empties the line; clear() then reports
  // an empty text, which stops here.
  if (text.size() > kMostMarks) tbStatus->clear();
}
