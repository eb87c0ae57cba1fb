#include "ui/main/phone_parts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImageReader>
#include <QMouseEvent>

#include "ui/controls/control_kinds.h"

namespace {

// A key shape is a button to a screen reader: it has the press action that
// a left click has, so the keys can be used without a mouse.
class KeyShapeAccessible : public QAccessibleWidget {
 public:
  explicit KeyShapeAccessible(KeyShape* key) : QAccessibleWidget(key, QAccessible::Button) {}
  QStringList actionNames() const override { return QStringList(pressAction()) << QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    // Later, from the event loop, as a button's animated click: a key may
    // open a modal dialog, and the screen reader waits for our answer.
    if (name == pressAction())
      QMetaObject::invokeMethod(static_cast<KeyShape*>(widget()), &KeyShape::Press, Qt::QueuedConnection);
    else
      QAccessibleWidget::doAction(name);
  }
};

QAccessibleInterface* KeyShapeAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("KeyShape") && object && object->isWidgetType())
    return new KeyShapeAccessible(static_cast<KeyShape*>(object));
  return nullptr;
}

}  // namespace

KeyShape::KeyShape(const QString& name, const QString& hint, QWidget* parent) : QWidget(parent) {
  static const bool factoryInstalled = (QAccessible::installFactory(KeyShapeAccessibleFactory), true);
  (void)factoryInstalled;
  setObjectName(name);
  setAttribute(Qt::WA_TranslucentBackground);
  setCursor(Qt::PointingHandCursor);
  SetHint(hint);
}

void KeyShape::SetHint(const QString& hint) {
  hint_ = hint;
  setAccessibleName(hint);
}

void KeyShape::Press() { emit pressed(); }

void KeyShape::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Press();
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
