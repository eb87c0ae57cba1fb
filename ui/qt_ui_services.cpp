/*
 * Implements the platform's UI services on Qt Widgets. A flag word picks each box's buttons with
 * its low four bits and its icon with the next four. File dialogs take filters converted from the
 * pipe-separated form, and a path or address opens in the desktop's handler. MakeBox builds every
 * box: MessageBox runs it modally and returns the answer, while Ask opens it and passes the answer
 * to a callback once the box finishes. Texts go through AnsiToQString, paths through the system's
 * file-name encoding.
 */
#include "ui/qt_ui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <memory>
#include <utility>
#include <vector>

#include "platform/qt_text.h"

namespace {

using platform::AnsiToQString;

struct ButtonSpec {
  QMessageBox::StandardButton button;
  int id;
  const char* english;
  const char* german;
};

// Unknown button codes, zero included, give a lone OK; the English and German labels are used only
// when MakeBox is asked for that language.
std::vector<ButtonSpec> ButtonsFor(unsigned flags) {
  using B = QMessageBox;
  switch (flags & 0xF) {
    case platform::kBoxOkCancel:
      return {{B::Ok, platform::kIdOk, "OK", "OK"}, {B::Cancel, platform::kIdCancel, "Cancel", "Abbrechen"}};
    case platform::kBoxAbortRetryIgnore:
      return {{B::Abort, platform::kIdAbort, "&Abort", "&Abbrechen"},
              {B::Retry, platform::kIdRetry, "&Retry", "&Wiederholen"},
              {B::Ignore, platform::kIdIgnore, "&Ignore", "&Ignorieren"}};
    case platform::kBoxYesNoCancel:
      return {{B::Yes, platform::kIdYes, "&Yes", "&Ja"},
              {B::No, platform::kIdNo, "&No", "&Nein"},
              {B::Cancel, platform::kIdCancel, "Cancel", "Abbrechen"}};
    case platform::kBoxYesNo:
      return {{B::Yes, platform::kIdYes, "&Yes", "&Ja"}, {B::No, platform::kIdNo, "&No", "&Nein"}};
    case platform::kBoxRetryCancel:
      return {{B::Retry, platform::kIdRetry, "&Retry", "&Wiederholen"},
              {B::Cancel, platform::kIdCancel, "Cancel", "Abbrechen"}};
    default:
      return {{B::Ok, platform::kIdOk, "OK", "OK"}};
  }
}

// The icon sits in bits 4 to 7; any other value there gives a box with no icon.
QMessageBox::Icon IconFor(unsigned flags) {
  switch (flags & 0xF0) {
    case platform::kBoxIconError: return QMessageBox::Critical;
    case platform::kBoxIconQuestion: return QMessageBox::Question;
    case platform::kBoxIconWarning: return QMessageBox::Warning;
    case platform::kBoxIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Paths stay in the system's encoding: a name that the code page cannot
// hold would otherwise come back as a path that opens nothing.
QString SystemPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string SystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

// Description and patterns come in pairs: "Pictures|*.gif;*.bmp|All|*.*" splits into four parts
// and becomes "Pictures (*.gif *.bmp);;All (*.*)".
QString QtFileFilter(const std::string& filter) {
  QStringList parts = AnsiToQString(filter).split('|');
  QStringList out;
  // A trailing description without patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // A description that already shows its patterns ("GIF files (*.gif)") keeps them once.
    const QString shown = " (" + patterns + ")";
    out << (parts[i].endsWith(shown) ? parts[i] : parts[i] + shown);
  }
  // A filter with no '|' forms no pair and is passed on whole as one entry; an empty filter gives
  // an empty string.
  if (out.isEmpty() && !filter.empty()) out << AnsiToQString(filter);
  return out.join(";;");
}

namespace {

// The box with its buttons in the language asked for, and the id of each.
struct Box {
  QMessageBox* box = nullptr;
  std::vector<ButtonSpec> specs;
  std::vector<std::pair<QAbstractButton*, int>> ids;

  int Answer() const {
    QAbstractButton* clicked = box->clickedButton();
    for (const auto& [button, id] : ids)
      if (button == clicked) return id;
    // Closed without a button (Escape): Cancel where the box has one, else its only answer.
    for (const ButtonSpec& spec : specs)
      if (spec.id == platform::kIdCancel) return platform::kIdCancel;
    // With several buttons and none of them Cancel, the answer is still kIdCancel.
    return specs.size() == 1 ? specs.front().id : platform::kIdCancel;
  }
};

// The caller owns the box.
Box MakeBox(void* owner, const std::string& caption, const std::string& text, unsigned flags, int buttonLanguage) {
  Box b;
  b.box = new QMessageBox(IconFor(flags), AnsiToQString(caption), QString(), QMessageBox::NoButton,
                          static_cast<QWidget*>(owner));
  // A box shows users' and peers' texts (messages, names, replies): never
  // read as markup, so "<i>" or "1<2" show as written.
  b.box->setTextFormat(Qt::PlainText);
  b.box->setText(AnsiToQString(text));
  b.specs = ButtonsFor(flags);
  for (const ButtonSpec& spec : b.specs) {
    QPushButton* button = b.box->addButton(spec.button);
    // Language 1 or 2 replaces Qt's own labels; any other value keeps them.
    if (buttonLanguage == 1) button->setText(spec.english);
    if (buttonLanguage == 2) button->setText(spec.german);
    b.ids.emplace_back(button, spec.id);
  }
  // kBoxDefault3 wins over kBoxDefault2; an index past the last button, such as the third of a
  // Yes/No box, leaves the default to Qt.
  size_t defaultIndex = (flags & platform::kBoxDefault3) ? 2 : (flags & platform::kBoxDefault2) ? 1 : 0;
  if (defaultIndex < b.ids.size()) b.box->setDefaultButton(static_cast<QPushButton*>(b.ids[defaultIndex].first));
  return b;
}

}  // namespace

int QtUiServices::MessageBox(void* owner, const std::string& caption, const std::string& text, unsigned flags,
                             int buttonLanguage) {
  const Box b = MakeBox(owner, caption, text, flags, buttonLanguage);
  // Answer runs in the return statement, before owned deletes the box at the end of the scope.
  std::unique_ptr<QMessageBox> owned(b.box);
  b.box->exec();
  return b.Answer();
}

void QtUiServices::Ask(void* owner, const std::string& caption, const std::string& text, unsigned flags,
                       int buttonLanguage, std::function<void(int)> answered) {
  const Box b = MakeBox(owner, caption, text, flags, buttonLanguage);
  // Owned by its window (when given) until answered, then gone.
  QObject::connect(b.box, &QMessageBox::finished, b.box, [b, answered = std::move(answered)](int) {
    const int answer = b.Answer();
    b.box->deleteLater();
    answered(answer);
  });
  // open returns at once, so the answer exists only once the callback runs.
  b.box->open();
}

std::string QtUiServices::OpenFileDialog(const std::string& filter, const std::string& defaultPath) {
  QFileDialog dialog(QApplication::activeWindow(), QString(), SystemPath(defaultPath), QtFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Cancelling, or accepting with nothing selected, returns an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return SystemPath(dialog.selectedFiles().first());
}

std::string QtUiServices::SaveFileDialog(const std::string& filter, const std::string& defaultPath,
                                         const std::string& defaultExt, const std::string& title) {
  QFileDialog dialog(QApplication::activeWindow(), title.empty() ? QString() : AnsiToQString(title),
                     SystemPath(defaultPath), QtFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt appends the suffix when the typed name has none.
  if (!defaultExt.empty()) dialog.setDefaultSuffix(AnsiToQString(defaultExt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return SystemPath(dialog.selectedFiles().first());
}

void QtUiServices::Beep() { QApplication::beep(); }

bool QtUiServices::OpenUrl(const std::string& url) {
  // A local file is a path in the system's encoding; an address is a text.
  QUrl target = url.rfind('/', 0) == 0 ? QUrl::fromLocalFile(SystemPath(url))
                                       : QUrl::fromUserInput(AnsiToQString(url));
  return QDesktopServices::openUrl(target);
}
