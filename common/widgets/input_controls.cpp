/*
 * Provides Qt edit, memo and drop-down widgets that paint their base and button colours with
 * kFocusColour while focused. When focus leaves, they take those colours back from the application
 * palette. The edit and memo pass each key press through PassesLimitToChars against their
 * limitToChars_ set before Qt handles it. The drop-down adds case-insensitive selection by text.
 */
#include "common/widgets/input_controls.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/ansi_codec.h"
#include "platform/ui_services.h"

namespace {

void PaintFocused(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, kFocusColour);
  palette.setColor(QPalette::Button, kFocusColour);  // a drop-down list paints its button face
  widget->setPalette(palette);
}

// Back to the system's colours for this kind of widget.
void PaintUnfocused(QWidget* widget) {
  // QApplication::palette(widget) gives the palette for this widget's class. Only Base and Button
  // are reset, so other palette changes on the widget stay.
  const QPalette system = QApplication::palette(widget);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, system.color(QPalette::Base));
  palette.setColor(QPalette::Button, system.color(QPalette::Button));
  widget->setPalette(palette);
}

}  // namespace

bool PassesLimitToChars(const QKeyEvent& key, const std::string& limitToChars) {
  // Shortcuts (Ctrl+V, Ctrl+C...) are control keys, whatever text they carry.
  if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return true;
  const QString typed = key.text();
  if (limitToChars.empty() || typed.isEmpty()) return true;
  // Each typed code point is mapped into the current ANSI code page, and its byte must appear in
  // the set. Control code points below 32, such as Backspace, Enter and Tab, always pass. One
  // refused character refuses the whole key press and beeps.
  for (char32_t codePoint : typed.toUcs4()) {
    if (codePoint < 32) continue;
    unsigned char byte = 0;
    bool known = platform::UnicodeToAnsi(codePoint, platform::AnsiCodePage(), byte);
    if (!known || limitToChars.find(static_cast<char>(byte)) == std::string::npos) {
      platform::Ui().Beep();
      return false;
    }
  }
  return true;
}

TKZQComboBox::TKZQComboBox(QWidget* parent) : QComboBox(parent) {}

void TKZQComboBox::SetText(const QString& value) {
  // Without a match the first item is chosen. An editable box still shows the given text over that
  // choice.
  int index = findText(value, Qt::MatchFixedString);  // case-insensitive
  if (index >= 0) {
    setCurrentIndex(index);
  } else if (count() > 0) {
    setCurrentIndex(0);
  }
  if (isEditable()) setEditText(value);
}

void TKZQComboBox::focusInEvent(QFocusEvent* event) {
  PaintFocused(this);
  QComboBox::focusInEvent(event);
}

void TKZQComboBox::focusOutEvent(QFocusEvent* event) {
  PaintUnfocused(this);
  QComboBox::focusOutEvent(event);
}

TKZQEdit::TKZQEdit(QWidget* parent) : QLineEdit(parent) {}

void TKZQEdit::focusInEvent(QFocusEvent* event) {
  // A read-only field is not painted as focused, but leaving it still resets the colours.
  if (!isReadOnly()) PaintFocused(this);
  QLineEdit::focusInEvent(event);
}

void TKZQEdit::focusOutEvent(QFocusEvent* event) {
  PaintUnfocused(this);
  QLineEdit::focusOutEvent(event);
}

void TKZQEdit::keyPressEvent(QKeyEvent* event) {
  if (!PassesLimitToChars(*event, limitToChars_)) {
    // Accepting the refused key ends it here, so it neither reaches the line edit nor propagates
    // to the parent.
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

TKZQMemo::TKZQMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void TKZQMemo::focusInEvent(QFocusEvent* event) {
  if (!isReadOnly()) PaintFocused(this);
  QPlainTextEdit::focusInEvent(event);
}

void TKZQMemo::focusOutEvent(QFocusEvent* event) {
  PaintUnfocused(this);
  QPlainTextEdit::focusOutEvent(event);
}

void TKZQMemo::keyPressEvent(QKeyEvent* event) {
  if (!PassesLimitToChars(*event, limitToChars_)) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}
