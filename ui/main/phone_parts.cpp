#include "ui/main/phone_parts.h"

#include <QImageReader>
#include <QMouseEvent>

#include "ui/controls/control_kinds.h"

KeyShape::KeyShape(const QString& name, const QString& hint, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setAttribute(Qt::WA_TranslucentBackground);
  setCursor(Qt::PointingHandCursor);
  SetHint(hint);
}

void KeyShape::SetHint(const QString& hint) {
  hint_ = hint;
  setAccessibleName(hint);
}

void KeyShape::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit pressed();
    event->accept();
  }
}

PhoneImage::PhoneImage(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("iPhone"));
  setAccessibleName(QStringLiteral("Phone"));
}

void PhoneImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressPoint_ = event->position().toPoint();
}

void PhoneImage::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  QWidget* w = window();
  w->move(w->pos() + event->position().toPoint() - pressPoint_);
}

void PhoneImage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

ImageBox::ImageBox(const QString& name, const QString& accessibleName, QWidget* parent) : QLabel(parent) {
  setObjectName(name);
  setAccessibleName(accessibleName);
  setAlignment(Qt::AlignCenter);
}

bool ImageBox::LoadFile(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  const QImage image = reader.read();
  if (image.isNull()) return false;
  setPixmap(QPixmap::fromImage(image));
  path_ = path;
  return true;
}

DisplayLabel::DisplayLabel(const QString& name, QWidget* parent) : QLabel(parent) { setObjectName(name); }
