#pragma once
// The entry fields of the dialogs and windows: yellow while they have the
// keyboard focus, the system's window colour once it leaves. The edit box and
// the memo can restrict typed characters (LimitToChars); the combo box's
// SetText selects the matching item. A window that installs an event filter
// for key presses on one of them replaces the built-in character filter.
#include <QComboBox>
#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

class QKeyEvent;

// The colour while focused: yellow (red and green full).
inline const QColor kFocusColour(255, 255, 0);

class TKZQComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TKZQComboBox(QWidget* parent = nullptr);
  // Selects the item equal to value (ignoring case), else the first item of a
  // non-empty list; then an editable box shows value as written.
  void SetText(const QString& value);
  QString Text() const { return currentText(); }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // An editable box's edit refuses what a one-line field refuses.
  void childEvent(QChildEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CheckEditedText();
};

// What the edit box and the memo share: the focus colour (not while
// read-only) and the character filter (LimitToChars).
template <class Field>
class TKZQEntry : public Field {
 public:
  using Field::Field;
  // ANSI characters that may be typed; empty lets every character pass.
  void SetLimitToChars(const std::string& chars) { limitToChars_ = chars; }
  const std::string& LimitToChars() const { return limitToChars_; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string limitToChars_;
};
extern template class TKZQEntry<QLineEdit>;
extern template class TKZQEntry<QPlainTextEdit>;

class TKZQEdit : public TKZQEntry<QLineEdit> {
  Q_OBJECT
 public:
  explicit TKZQEdit(QWidget* parent = nullptr);
};

class TKZQMemo : public TKZQEntry<QPlainTextEdit> {
  Q_OBJECT
 public:
  explicit TKZQMemo(QWidget* parent = nullptr);
};

// Keeps characters the code page in force cannot hold out of a field, typed,
// pasted, dropped or set through the accessibility interface alike: such an
// edit is undone, with a beep and a hint that names the character set to
// choose (the field's property kRefusalHintProperty holds it). Without this
// a stored text would hold "?" where the user wrote something else. A
// one-line field refuses control characters as well: its file would hold a
// blank where the value in use holds a tab or a line break. TKZQEdit,
// TKZQMemo and an editable TKZQComboBox have it built in.
inline constexpr char kRefusalHintProperty[] = "refusalHint";
void RefuseCharactersOutsideCodePage(QLineEdit* edit);
void RefuseCharactersOutsideCodePage(QPlainTextEdit* memo);

// The character filter of TKZQEdit and TKZQMemo: whether a key press may
// pass; a refused key sounds the beep. Control characters (codes below 32),
// shortcuts and keys without text always pass.
bool PassesLimitToChars(const QKeyEvent& key, const std::string& limitToChars);
