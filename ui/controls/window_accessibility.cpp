/*
 * Supplies Qt's accessibility layer with replacement interfaces through a single factory,
 * installed once, which Qt asks about each object a screen reader inspects. The Report functions
 * mark widgets with dynamic properties. The factory reads those marks when it is asked at the
 * widget's own class name. Otherwise it swaps in interfaces for radio buttons, two-state check
 * boxes, menu entries and the application object. Each press or toggle added here is posted to the
 * event loop, so a modal dialog it opens does not hold up the reader's call. A combo box's list
 * gets its selection hook the first time the factory sees it.
 */
#include "ui/controls/window_accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

namespace {

// Marks a window or widget sets when it is built.
constexpr const char* kPlainWindowProperty = "accessibleAsWindow";
// Holds the QAccessible::Role as an int, and the widget is pressable whenever the property exists
// at all.
constexpr const char* kPressRoleProperty = "accessiblePressRole";
// Holds a QObject* that points at the QLabel whose text names the status bar.
constexpr const char* kStatusTextProperty = "accessibleStatusText";
// Set on a combo box's list once its selection hook is connected, so the hook is never connected
// twice.
constexpr const char* kChoosingListProperty = "accessibleChoosingList";

// A radio button or two-state check box whose Toggle is a click: the same
// signals (clicked, toggled) and handlers as the mouse and the keyboard.
class ClickingToggleAccessible : public QAccessibleWidget {
 public:
  ClickingToggleAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

  // An accessible name set on the widget wins; otherwise the caption is read with every '&'
  // removed, so "&Text" is read as "Text".
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return QString(Button()->text()).remove(QLatin1Char('&'));
    return QAccessibleWidget::text(t);
  }
  // Checkable, checked and down come from the button itself, added on top of the base state.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Button()->isChecked();
    s.pressed = Button()->isDown();
    return s;
  }
  QStringList actionNames() const override {
    QStringList names;
    // A disabled button offers no toggle, but the base actions still follow.
    if (widget()->isEnabled()) names << toggleAction();
    return names << QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    // Toggle and press both end in a click; any other name goes to the base class.
    if (name != toggleAction() && name != pressAction()) return QAccessibleWidget::doAction(name);
    // The click is queued, so clicked and toggled fire from the event loop after the reader's call
    // has returned, and nothing happens on a disabled button.
    if (widget()->isEnabled())
      QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
  }

 private:
  // The static cast relies on the constructor having been given a QAbstractButton.
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// Offers a press action ahead of the base actions; it calls the widget's Press() by name through
// the meta-object system, queued to the event loop.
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

// The Name is read from the label each time it is asked; the QPointer makes a destroyed label fall
// back to the base name.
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

// The application with the pop-up menus it shows: Qt leaves pop-ups out of
// the application's children, so a reader would find no context menu.
class ApplicationWithPopups : public QAccessibleApplication {
 public:
  // Windows come first, then the visible pop-up menus: with 3 windows and 2 menus, childCount is 5
  // and index 4 is the second menu.
  int childCount() const override { return QAccessibleApplication::childCount() + static_cast<int>(Popups().size()); }
  QAccessibleInterface* child(int index) const override {
    const int windows = QAccessibleApplication::childCount();
    if (index < windows) return QAccessibleApplication::child(index);
    const QList<QMenu*> popups = Popups();
    // An index past the last menu gives null. The pop-up list is taken anew here, so a menu closed
    // since childCount was read shortens it.
    return index - windows < popups.size() ? QAccessible::queryAccessibleInterface(popups[index - windows]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int window = QAccessibleApplication::indexOfChild(child);
    // Qt's own index is kept when the child is found among the windows, and a null child returns
    // the base answer unchanged.
    if (window >= 0 || !child) return window;
    const qsizetype popup = Popups().indexOf(qobject_cast<QMenu*>(child->object()));
    // Mirrors child(): with 3 windows, the menu at list position 1 gets index 4.
    return popup < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(popup);
  }

 private:
  // The visible QMenus among the top-level widgets, in the order Qt lists them; each caller takes
  // this list anew.
  static QList<QMenu*> Popups() {
    QList<QMenu*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible()) shown << menu;
    return shown;
  }
};

// An entry of a pop-up menu whose press is a click on it: the menu closes,
// then the entry runs from the event loop (what it opens may be modal, and
// the reader waits for the action's answer).
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuEntryAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

  // Both pointers are QPointers, so the entry turns invalid once the menu or the action is
  // destroyed.
  bool isValid() const override { return menu_ && action_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !action_) return {};
    return QString(action_->text()).remove(QLatin1Char('&'));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    // actionGeometry is in menu coordinates; adding the menu's global origin gives screen
    // coordinates, so an entry at (0,40) in a menu at (300,200) reports (300,240).
    return menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint(0, 0)));
  }
  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    s.invisible = !menu_->isVisible() || !action_->isVisible();
    // Separators are reported as disabled, and only enabled entries are focusable; focus follows
    // the menu's highlighted entry.
    s.disabled = !action_->isEnabled() || action_->isSeparator();
    s.focusable = !s.disabled;
    s.focused = menu_->activeAction() == action_;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only the action interface is offered; every other interface type gives null.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    // Hidden, disabled and separator entries offer no action, and doAction checks this list, so
    // none of them can be pressed.
    if (!action_ || action_->isSeparator() || !action_->isEnabled() || !action_->isVisible()) return {};
    return {pressAction()};
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || !actionNames().contains(name)) return;
    // The lambda holds its own QPointers and checks each one, so a menu or action destroyed before
    // the event loop runs it is skipped.
    QMetaObject::invokeMethod(
        menu_,
        [menu = menu_, action = action_] {
          if (menu) menu->hide();
          if (action) action->trigger();
        },
        Qt::QueuedConnection);
  }
  // No key bindings are reported for any action.
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

// A combo box's list, when its item is chosen while the list is not shown
// (a reader's action on the item): the combo box takes the item as its
// choice, as a click in the shown list does, and says so. In the shown list
// the keyboard moves through the items, and Enter or a click chooses.
void ChooseWhatTheListSelects(QComboBox* combo, QAbstractItemView* list) {
  // Returns at once on a list that is already hooked or has no selection model; the mark is set
  // before connecting, so later factory calls for the same list do nothing.
  if (list->property(kChoosingListProperty).toBool() || !list->selectionModel()) return;
  list->setProperty(kChoosingListProperty, true);
  QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, combo,
                   [combo, list](const QItemSelection& selected) {
                     // A visible list is left to the keyboard, Enter and clicks, and an empty
                     // selection chooses nothing.
                     if (list->isVisible() || selected.isEmpty()) return;
                     // Only the first selected row counts.
                     const int row = selected.indexes().first().row();
                     // Selecting the current row again changes nothing and emits nothing.
                     if (row == combo->currentIndex()) return;
                     combo->setCurrentIndex(row);
                     // What the choice runs may open a box: not inside the reader's call.
                     QMetaObject::invokeMethod(
                         combo,
                         [combo, row] {
                           // Another choice made before this runs cancels the signals: row 2
                           // chosen, then row 5 before the loop turns, and the row-2 call sees
                           // index 5 and returns.
                           if (combo->currentIndex() != row) return;
                           emit combo->activated(row);
                           emit combo->textActivated(combo->itemText(row));
                         },
                         Qt::QueuedConnection);
                   });
}

// Walks up to the first combo box and accepts it only when that combo's view is this very list;
// the first combo found decides, so any other list inside it gets null.
QComboBox* ComboOfList(QAbstractItemView* list) {
  for (QWidget* up = list->parentWidget(); up; up = up->parentWidget())
    if (auto* combo = qobject_cast<QComboBox*>(up)) return combo->view() == list ? combo : nullptr;
  return nullptr;
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // The application object is answered at its own class name only; its base class names fall to
  // Qt's defaults.
  if (object && object == qApp && className == QLatin1String(object->metaObject()->className()))
    return new ApplicationWithPopups;
  if (auto* action = qobject_cast<QAction*>(object)) {
    // The first QMenu among the action's associated objects becomes the parent; an action in no
    // menu gets null here.
    for (QObject* owner : action->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(owner)) return new MenuEntryAccessible(menu, action);
    return nullptr;
  }
  // Any other non-widget object gets Qt's default.
  if (!object || !object->isWidgetType()) return nullptr;
  // Asked when a reader first looks into a combo box's list.
  if (auto* list = qobject_cast<QAbstractItemView*>(object);
      list && className == QLatin1String(object->metaObject()->className()))
    if (QComboBox* combo = ComboOfList(list)) ChooseWhatTheListSelects(combo, list);
  auto* widget = static_cast<QWidget*>(object);
  // Asked once per class up the hierarchy: marked widgets answer at their own class.
  if (className == QLatin1String(object->metaObject()->className())) {
    const QVariant pressRole = widget->property(kPressRoleProperty);
    // The role was stored as an int by ReportAsPressable and is cast back here.
    if (pressRole.isValid()) return new PressableAccessible(widget, static_cast<QAccessible::Role>(pressRole.toInt()));
    // qobject_cast gives null when the property is unset or holds something other than a label.
    if (auto* text = qobject_cast<QLabel*>(widget->property(kStatusTextProperty).value<QObject*>()))
      return new StatusTextAccessible(widget, text);
    // Only a top-level widget marked by ReportAsWindow becomes a Window; a marked child keeps its
    // usual role.
    if (widget->isWindow() && widget->property(kPlainWindowProperty).toBool())
      return new QAccessibleWidget(widget, QAccessible::Window);
  }
  // These two match Qt's own class names, so an unmarked subclass still reaches them when Qt asks
  // further up its hierarchy.
  if (className == QLatin1String("QRadioButton"))
    return new ClickingToggleAccessible(static_cast<QAbstractButton*>(widget), QAccessible::RadioButton);
  // Tristate check boxes are left to Qt's own interface.
  if (className == QLatin1String("QCheckBox") && !static_cast<QCheckBox*>(widget)->isTristate())
    return new ClickingToggleAccessible(static_cast<QAbstractButton*>(widget), QAccessible::CheckBox);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // The static's initializer runs only once, even across threads, so the factory is added on the
  // first call and every later call does nothing.
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
}

void ReportAsWindow(QWidget* window) {
  // Each Report function installs the factory first, so marking a widget is enough on its own.
  InstallAccessibility();
  window->setProperty(kPlainWindowProperty, true);
}

void ReportAsPressable(QWidget* widget, QAccessible::Role role) {
  InstallAccessibility();
  widget->setProperty(kPressRoleProperty, static_cast<int>(role));
}

void ReportAsStatusText(QWidget* statusBar, QLabel* text) {
  InstallAccessibility();
  // Stored as a QObject*, the type the factory reads back.
  statusBar->setProperty(kStatusTextProperty, QVariant::fromValue<QObject*>(text));
}
