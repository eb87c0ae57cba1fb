/*
 * Implements the phone window's own widgets. Key shapes and link labels turn a left mouse action
 * into a pressed signal, through the same Press slot a screen reader's press action uses. The
 * phone picture drags the whole window and signals a double click. Image boxes load a picture file
 * and remember its path, and display labels show only plain text.
 */
#include "ui/main/phone_parts.h"

#include <QMouseEvent>

#include "encoding/bitmap_image.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/window_accessibility.h"
#include "ui/images_ahead.h"

KeyShape::KeyShape(const QString& name, const QString& hint, QWidget* parent) : QWidget(parent) {
  // A button to a screen reader, with the press action a left click has.
  ReportAsPressable(this, QAccessible::Button);
  setObjectName(name);
  setAttribute(Qt::WA_TranslucentBackground);
  setCursor(Qt::PointingHandCursor);
  SetHint(hint);
}

void KeyShape::SetHint(const QString& hint) {
  // The hint becomes the accessible name now, but a later non-empty tool tip replaces it (see
  // event).
  hint_ = hint;
  setAccessibleName(hint);
}

void KeyShape::Press() { emit pressed(); }

bool KeyShape::event(QEvent* event) {
  // Only a non-empty tool tip is copied, so clearing the tool tip leaves the last accessible name
  // in place.
  if (event->type() == QEvent::ToolTipChange && !toolTip().isEmpty()) setAccessibleName(toolTip());
  return QWidget::event(event);
}

void KeyShape::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Press();
    event->accept();
  }
}

PhoneImage::PhoneImage(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("iPhone"));
  SetTranslatedName(this, QStringLiteral("Phone"));
}

void PhoneImage::mousePressEvent(QMouseEvent* event) {
  // Kept in the label's own coordinates. The label moves with the window, so a move event at
  // (15,22) after a press at (10,20) shifts the window by (5,2) and keeps the grabbed point under
  // the cursor.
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
  SetTranslatedName(this, accessibleName);
  // Where the bitmap that goes out has it: a smaller picture at the top left.
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool ImageBox::LoadFile(const std::string& path, ImagesAhead* ahead) {
  QImage image;
  std::string error;
  // Images decoded ahead are used when given, else the file is decoded here. On failure it returns
  // before touching the pixmap or path_, so the box keeps its old picture.
  if (!(ahead ? ahead->Load(path, image, error) : LoadImageFile(path, image, error))) return false;
  setPixmap(QPixmap::fromImage(std::move(image)));
  path_ = path;
  return true;
}

DisplayLabel::DisplayLabel(const QString& name, QWidget* parent) : QLabel(parent) {
  setObjectName(name);
  // What it shows (names, counters, results) is text, never markup.
  setTextFormat(Qt::PlainText);
}

LinkLabel::LinkLabel(const QString& name, QWidget* parent) : DisplayLabel(name, parent) {
  ReportAsPressable(this, QAccessible::Link);
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::Press() { emit pressed(); }

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The release must fall inside the label, so pressing, dragging off and releasing does not open
  // the link.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Press();
    event->accept();
    return;
  }
  DisplayLabel::mouseReleaseEvent(event);
}
