#include "ui/controls/window_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* PlainWindowFactory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  const QMetaObject* type = object->metaObject();
  // Asked once per class up the hierarchy: answer at the object's own class,
  // and only for a direct QWidget subclass (dialogs and others have their own).
  if (className != QLatin1String(type->className()) || type->superClass() != &QWidget::staticMetaObject)
    return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (!widget->isWindow()) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void InstallWindowAccessibility() {
  static const bool installed = (QAccessible::installFactory(PlainWindowFactory), true);
  (void)installed;
}
