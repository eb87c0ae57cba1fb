#include "ui/controls/input_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolTip>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "common/language.h"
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

constexpr char kRefusingProperty[] = "refusesUnstorable";

bool IsControlCharacter(char32_t c) { return c < 32 || (c >= 0x7F && c <= 0x9F); }

// The first character a one-line field cannot store as it stands: a control
// character (the file would hold a blank where the value used holds a tab or
// a line break), or one outside the code page; 0 when there is none.
char32_t FirstUnstorableInLine(const QString& text) {
  for (char32_t c : text.toUcs4())
    if (IsControlCharacter(c)) return c;
  return platform::FirstCharacterOutside(text, platform::AnsiCodePage());
}

// The refusal: a beep, the hint beside the field and in its property.
void ShowRefusal(QWidget* field, char32_t outside) {
  const QString hint = platform::AnsiToQString(
      IsControlCharacter(outside)
          ? GetMsgText("msgControlCharacterRefused",
                       "This field holds one line: tabs, line breaks and other control characters cannot be entered.")
          : CharacterOutsideCodePageText(outside));
  field->setProperty(kRefusalHintProperty, hint);
  platform::Ui().Beep();
  QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), hint, field);
}

// Where after is before with one stretch of characters taken out; -1 when
// it is not.
qsizetype RemovedAt(const QString& before, const QString& after) {
  if (after.size() >= before.size()) return -1;
  qsizetype at = 0;
  while (at < after.size() && after[at] == before[at]) ++at;
  return after.mid(at) == before.right(after.size() - at) ? at : -1;
}

bool IsInsertionAt(const QString& before, qsizetype at, const QString& after) {
  return after.size() > before.size() && after.startsWith(before.left(at)) && after.endsWith(before.mid(at));
}

// A letter typed that the code page cannot hold is refused before the field
// changes: typed over a selection, the selection goes as the user meant and
// only the letter is refused, so the text that was selected (a name a box
// chose) does not come back, neither by the field's undo nor by the inline
// completion of an editable box.
class TypedLetterRefusal : public QObject {
 public:
  explicit TypedLetterRefusal(QLineEdit* edit) : QObject(edit), edit_(edit) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_ || event->type() != QEvent::KeyPress || edit_->isReadOnly()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (typed.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    for (char32_t c : typed.toUcs4())
      if (IsControlCharacter(c)) return false;  // Return, Backspace, Tab: keys, not letters
    const char32_t outside = platform::FirstCharacterOutside(typed, platform::AnsiCodePage());
    if (outside == 0) return false;
    if (edit_->hasSelectedText()) edit_->del();
    ShowRefusal(edit_, outside);
    return true;
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

void RefuseCharactersOutsideCodePage(QLineEdit* edit) {
  if (edit->property(kRefusingProperty).toBool()) return;
  edit->setProperty(kRefusingProperty, true);
  edit->installEventFilter(new TypedLetterRefusal(edit));
  // The text before each change, to go back to. Every change is checked, not
  // only typing: a screen reader's speech input or on-screen keyboard sets
  // the whole text at once.
  auto accepted = std::make_shared<QString>(edit->text());
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, accepted](const QString& text) {
    const char32_t refused = FirstUnstorableInLine(text);
    if (refused == 0) {
      *accepted = text;
      return;
    }
    const int cursor = edit->cursorPosition() - static_cast<int>(text.size() - accepted->size());
    edit->setText(*accepted);
    edit->setCursorPosition(std::max(0, cursor));
    ShowRefusal(edit, refused);
  });
}

void RefuseCharactersOutsideCodePage(QPlainTextEdit* memo) {
  // The text before each change, to go back to. A screen reader that sets
  // the text (speech input, an on-screen keyboard) reaches a memo as two
  // edits: the old text taken out, then the new one put in at its place. A
  // refused insertion there, before the event loop runs again, goes back to
  // the text before the removal, so the memo is not left emptied.
  struct Removal {
    QString before;
    qsizetype at;
  };
  struct Accepted {
    QString text;
    std::optional<Removal> removal;
  };
  auto accepted = std::make_shared<Accepted>(Accepted{memo->toPlainText(), std::nullopt});
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, accepted] {
    const QString text = memo->toPlainText();
    const char32_t outside = platform::FirstCharacterOutside(text, platform::AnsiCodePage());
    if (outside == 0) {
      accepted->removal.reset();
      if (const qsizetype at = RemovedAt(accepted->text, text); at >= 0) {
        accepted->removal = Removal{accepted->text, at};
        QMetaObject::invokeMethod(memo, [accepted] { accepted->removal.reset(); }, Qt::QueuedConnection);
      }
      accepted->text = text;
      return;
    }
    if (accepted->removal && IsInsertionAt(accepted->text, accepted->removal->at, text))
      accepted->text = accepted->removal->before;
    accepted->removal.reset();
    const QString& back = accepted->text;
    const int cursor = memo->textCursor().position() - static_cast<int>(text.size() - back.size());
    {
      const QSignalBlocker quiet(memo);
      memo->setPlainText(back);
      QTextCursor at = memo->textCursor();
      at.setPosition(std::clamp(cursor, 0, static_cast<int>(back.size())));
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

void TKZQComboBox::CheckEditedText() {
  if (QLineEdit* edit = lineEdit()) RefuseCharactersOutsideCodePage(edit);
}

void TKZQComboBox::childEvent(QChildEvent* event) {
  QComboBox::childEvent(event);
  // An editable box's edit is added half made: it is checked once it is whole.
  if (event->added() && event->child()->isWidgetType())
    QMetaObject::invokeMethod(this, &TKZQComboBox::CheckEditedText, Qt::QueuedConnection);
}

void TKZQComboBox::showEvent(QShowEvent* event) {
  CheckEditedText();
  QComboBox::showEvent(event);
}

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
