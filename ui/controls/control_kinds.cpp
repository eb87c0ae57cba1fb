/*
 * Sorts each widget into one ControlKind and reads or writes its caption according to that kind.
 * KindOf tests for a window first, then for a tab page, then looks the exact class name up in a
 * table; a QGroupBox carrying the radio-group mark becomes RadioGroup. CaptionOf and SetCaption
 * switch on that kind and cast the widget to the class that holds the text. The marks are dynamic
 * Qt properties, so they must be set before KindOf or the translator reads them.
 */
#include "ui/controls/control_kinds.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVariant>
#include <cstring>

namespace {

// The tab widget whose page this widget is; its direct parent is the tab
// widget's internal stack, which is no control of its own.
QTabWidget* TabWidgetOfPage(const QWidget* widget) {
  // A tab page's parent is the stack, and the stack's parent is the tab widget; both casts must
  // succeed.
  auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
  if (!stack) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  // A widget under that stack that the tab widget does not list as a page (indexOf < 0) is no tab
  // page.
  if (!tabs || tabs->indexOf(const_cast<QWidget*>(widget)) < 0) return nullptr;
  return tabs;
}

struct ClassKind {
  const char* className;
  ControlKind kind;
};

// Exact class names, as the translator has always tested them: a subclass
// with a class of its own (an input control, a skin image) is no caption
// holder and no container.
constexpr ClassKind kClassKinds[] = {
    {"QPushButton", ControlKind::Button},
    {"QLabel", ControlKind::Label},
    {"QCheckBox", ControlKind::CheckBox},
    {"QRadioButton", ControlKind::RadioButton},
    {"QGroupBox", ControlKind::GroupBox},
    {"QTabWidget", ControlKind::PageControl},
    {"QWidget", ControlKind::Panel},
    {"QFrame", ControlKind::Panel},
};

}  // namespace

ControlKind KindOf(const QWidget* widget) {
  // The order matters: a top-level QWidget is a Window and a QWidget page is a TabPage, never a
  // Panel from the table below.
  if (widget->isWindow()) return ControlKind::Window;
  if (TabWidgetOfPage(widget)) return ControlKind::TabPage;
  const char* name = widget->metaObject()->className();
  for (const ClassKind& entry : kClassKinds) {
    if (std::strcmp(name, entry.className) != 0) continue;
    // Only the GroupBox row consults the mark; a property never set reads as false, so the box
    // stays a GroupBox.
    if (entry.kind == ControlKind::GroupBox && widget->property(kRadioGroupProperty).toBool()) {
      return ControlKind::RadioGroup;
    }
    return entry.kind;
  }
  return ControlKind::Other;
}

// No kind is both a container and a caption holder, and Other is neither. RadioGroup is no
// container, so its buttons are not walked as its controls.
bool IsContainer(ControlKind kind) {
  return kind == ControlKind::Window || kind == ControlKind::TabPage ||
         kind == ControlKind::PageControl || kind == ControlKind::Panel ||
         kind == ControlKind::GroupBox;
}

bool HasTranslatedCaption(ControlKind kind) {
  return kind == ControlKind::Button || kind == ControlKind::Label ||
         kind == ControlKind::CheckBox || kind == ControlKind::RadioButton ||
         kind == ControlKind::RadioGroup;
}

// The kind must be the one KindOf gives for this widget: the casts below and the TabPage lookup
// rely on it.
QString CaptionOf(const QWidget* widget, ControlKind kind) {
  switch (kind) {
    case ControlKind::Window:
      return widget->windowTitle();
    case ControlKind::TabPage: {
      QTabWidget* tabs = TabWidgetOfPage(widget);
      // The caption is the text of the tab at this page's index, not a property of the page.
      return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(widget)));
    }
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
      return static_cast<const QGroupBox*>(widget)->title();
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      // QAbstractButton holds the text of push buttons, check boxes and radio buttons alike.
      return static_cast<const QAbstractButton*>(widget)->text();
    case ControlKind::Label:
      return static_cast<const QLabel*>(widget)->text();
    // PageControl, Panel and Other have no caption: the result is an empty string.
    default:
      return QString();
  }
}

void SetCaption(QWidget* widget, ControlKind kind, const QString& caption) {
  switch (kind) {
    case ControlKind::Window:
      widget->setWindowTitle(caption);
      break;
    case ControlKind::TabPage: {
      QTabWidget* tabs = TabWidgetOfPage(widget);
      tabs->setTabText(tabs->indexOf(widget), caption);
      break;
    }
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
      static_cast<QGroupBox*>(widget)->setTitle(caption);
      break;
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      static_cast<QAbstractButton*>(widget)->setText(caption);
      break;
    case ControlKind::Label:
      static_cast<QLabel*>(widget)->setText(caption);
      break;
    // Kinds without a caption ignore the given text.
    default:
      break;
  }
}

void MarkRadioGroup(QWidget* groupBox) { groupBox->setProperty(kRadioGroupProperty, true); }

void SetTranslatedName(QWidget* widget, const QString& name) {
  widget->setAccessibleName(name);
  widget->setProperty(kTranslatedNameProperty, true);
}

bool HasTranslatedName(const QWidget* widget) { return widget->property(kTranslatedNameProperty).toBool(); }

void SetShowHint(QWidget* widget, bool show) { widget->setProperty(kShowHintProperty, show); }

// A widget never marked reads false and shows no translated hint.
bool ShowsHint(const QWidget* widget) { return widget->property(kShowHintProperty).toBool(); }
