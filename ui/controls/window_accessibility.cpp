#include "ui/controls/window_accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

namespace {

// Marks a window or widget sets when it is built.
constexpr const char* kPlainWindowProperty = "accessibleAsWindow";
constexpr const char* kPressRoleProperty = "accessiblePressRole";
constexpr const char* kStatusTextProperty = "accessibleStatusText";

// A radio button or two-state check box whose Toggle is a click: the same
// signals (clicked, toggled) and handlers as the mouse and the keyboard.
class ClickingToggleAccessible : public QAccessibleWidget {
 public:
  ClickingToggleAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return QString(Button()->text()).remove(QLatin1Char('&'));
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Button()->isChecked();
    s.pressed = Button()->isDown();
    return s;
  }
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << toggleAction();
    return names << QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name != toggleAction() && name != pressAction()) return QAccessibleWidget::doAction(name);
    if (widget()->isEnabled())
      QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

class PressableAccessible : public QAccessibleWidget {
 public:
  PressableAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
  QStringList actionNames() const override { return QStringList(pressAction()) << QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    if (name == pressAction())
      QMetaObject::invokeMethod(widget(), "Press", Qt::QueuedConnection);
    else
      QAccessibleWidget::doAction(name);
  }
};

class StatusTextAccessible : public QAccessibleWidget {
 public:
  StatusTextAccessible(QWidget* statusBar, QLabel* text)
      : QAccessibleWidget(statusBar, QAccessible::StatusBar), text_(text) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && text_) return text_->text();
    return QAccessibleWidget::text(t);
  }

 private:
  QPointer<QLabel> text_;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  // Asked once per class up the hierarchy: marked widgets answer at their own class.
  if (className == QLatin1String(object->metaObject()->className())) {
    const QVariant pressRole = widget->property(kPressRoleProperty);
    if (pressRole.isValid()) return new PressableAccessible(widget, static_cast<QAccessible::Role>(pressRole.toInt()));
    if (auto* text = qobject_cast<QLabel*>(widget->property(kStatusTextProperty).value<QObject*>()))
      return new StatusTextAccessible(widget, text);
    if (widget->isWindow() && widget->property(kPlainWindowProperty).toBool())
      return new QAccessibleWidget(widget, QAccessible::Window);
  }
  if (className == QLatin1String("QRadioButton"))
    return new ClickingToggleAccessible(static_cast<QAbstractButton*>(widget), QAccessible::RadioButton);
  if (className == QLatin1String("QCheckBox") && !static_cast<QCheckBox*>(widget)->isTristate())
    return new ClickingToggleAccessible(static_cast<QAbstractButton*>(widget), QAccessible::CheckBox);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
}

void ReportAsWindow(QWidget* window) {
  InstallAccessibility();
  window->setProperty(kPlainWindowProperty, true);
}

void ReportAsPressable(QWidget* widget, QAccessible::Role role) {
  InstallAccessibility();
  widget->setProperty(kPressRoleProperty, static_cast<int>(role));
}

void ReportAsStatusText(QWidget* statusBar, QLabel* text) {
  InstallAccessibility();
  statusBar->setProperty(kStatusTextProperty, QVariant::fromValue<QObject*>(text));
}
