#pragma once
// What the translator sees in a Qt window: each widget is one kind of control,
// decided in one place. Windows mark what the widget classes cannot tell:
// a QGroupBox that is a radio group, and the widgets that show their hints
// (a hint is the tool tip).
#include <QString>

class QWidget;

enum class ControlKind {
  Window,       // a top-level window: its title is the caption
  TabPage,      // a page of a QTabWidget: its tab text is the caption
  PageControl,  // QTabWidget: a container of tab pages
  Panel,        // a plain QWidget or QFrame holding controls
  GroupBox,     // QGroupBox: a container whose own title stays untranslated
  RadioGroup,   // QGroupBox marked as radio group: its title is translated
  Button,       // QPushButton
  Label,        // QLabel
  CheckBox,     // QCheckBox
  RadioButton,  // QRadioButton
  Other,        // edits, combo boxes, lists, images...: only their hints
};

ControlKind KindOf(const QWidget* widget);
// Containers are walked: their controls are keyed under the container's name.
bool IsContainer(ControlKind kind);
// Kinds whose caption is translated as a control of a container.
bool HasTranslatedCaption(ControlKind kind);

// The caption of a widget of its kind (empty for kinds without one), and its setter.
QString CaptionOf(const QWidget* widget, ControlKind kind);
void SetCaption(QWidget* widget, ControlKind kind, const QString& caption);

// Marks set when a window is built.
inline constexpr const char* kRadioGroupProperty = "radioGroup";
inline constexpr const char* kShowHintProperty = "showHint";
inline constexpr const char* kTranslatedNameProperty = "translatedName";
void MarkRadioGroup(QWidget* groupBox);
// The accessible name of a control that has no caption or hint to be said
// by (a memo, a list, a picture, a panel): given in English here, it is
// translated with the window under "<control>->AccessibleName".
void SetTranslatedName(QWidget* widget, const QString& name);
bool HasTranslatedName(const QWidget* widget);
void SetShowHint(QWidget* widget, bool show);
bool ShowsHint(const QWidget* widget);
