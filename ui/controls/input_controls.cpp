#include "ui/controls/input_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolTip>
#include <algorithm>
#include <memory>

#include "encoding/charset.h"
#include "platform/qt_text.h"

#include "platform/core/ansi_codec.h"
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
  const QPalette system = QApplication::palette(widget);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, system.color(QPalette::Base));
  palette.setColor(QPalette::Button, system.color(QPalette::Button));
  widget->setPalette(palette);
}

// The refusal: a beep, the hint beside the field and in its property.
void ShowRefusal(QWidget* field, char32_t outside) {
  const QString hint = platform::AnsiToQString(CharacterOutsideCodePageText(outside));
  field->setProperty(kRefusalHintProperty, hint);
  platform::Ui().Beep();
  QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), hint, field);
}

}  // namespace

void RefuseCharactersOutsideCodePage(QLineEdit* edit) {
  // The text before each edit the user makes, to go back to.
  auto accepted = std::make_shared<QString>(edit->text());
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, accepted](const QString& text) {
    if (platform::FirstCharacterOutside(text, platform::AnsiCodePage()) == 0) *accepted = text;
  });
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, accepted](const QString& text) {
    const char32_t outside = platform::FirstCharacterOutside(text, platform::AnsiCodePage());
    if (outside == 0) return;
    const int cursor = edit->cursorPosition() - static_cast<int>(text.size() - accepted->size());
    edit->setText(*accepted);
    edit->setCursorPosition(std::max(0, cursor));
    ShowRefusal(edit, outside);
  });
}

void RefuseCharactersOutsideCodePage(QPlainTextEdit* memo) {
  auto accepted = std::make_shared<QString>(memo->toPlainText());
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, accepted] {
    const QString text = memo->toPlainText();
    const char32_t outside = platform::FirstCharacterOutside(text, platform::AnsiCodePage());
    if (outside == 0) {
      *accepted = text;
      return;
    }
    const int cursor = memo->textCursor().position() - static_cast<int>(text.size() - accepted->size());
    {
      const QSignalBlocker quiet(memo);
      memo->setPlainText(*accepted);
      QTextCursor at = memo->textCursor();
      at.setPosition(std::clamp(cursor, 0, static_cast<int>(accepted->size())));
      memo->setTextCursor(at);
    }
    ShowRefusal(memo, outside);
  });
}

bool PassesLimitToChars(const QKeyEvent& key, const std::string& limitToChars) {
  // Shortcuts (Ctrl+V, Ctrl+C...) are control keys, whatever text they carry.
  if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return true;
  const QString typed = key.text();
  if (limitToChars.empty() || typed.isEmpty()) return true;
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

template <class Field>
void TKZQEntry<Field>::focusInEvent(QFocusEvent* event) {
  if (!this->isReadOnly()) PaintFocused(this);
  Field::focusInEvent(event);
}

template <class Field>
void TKZQEntry<Field>::focusOutEvent(QFocusEvent* event) {
  PaintUnfocused(this);
  Field::focusOutEvent(event);
}

template <class Field>
void TKZQEntry<Field>::keyPressEvent(QKeyEvent* event) {
  if (!PassesLimitToChars(*event, limitToChars_)) {
    event->accept();
    return;
  }
  Field::keyPressEvent(event);
}

template class TKZQEntry<QLineEdit>;
template class TKZQEntry<QPlainTextEdit>;

TKZQEdit::TKZQEdit(QWidget* parent) : TKZQEntry<QLineEdit>(parent) { RefuseCharactersOutsideCodePage(this); }

TKZQMemo::TKZQMemo(QWidget* parent) : TKZQEntry<QPlainTextEdit>(parent) { RefuseCharactersOutsideCodePage(this); }
