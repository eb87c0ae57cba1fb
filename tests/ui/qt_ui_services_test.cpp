// The Qt message box honours the box flags (buttons, icon, default button,
// button language) and answers with the pressed button's id; the file
// dialogs take and give paths in the system's encoding.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "ui/qt_ui_services.h"
#include "platform/core/file_util.h"
#include "tests/support/test_support.h"

namespace {

// Runs act on the box once it is shown, then returns what MessageBox answered.
int AnswerBox(unsigned flags, int language, const std::function<void(QMessageBox*)>& act,
              const std::string& text = "Text") {
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    act(box);
  });
  QtUiServices ui;
  return ui.MessageBox(nullptr, "Velmira!", text, flags, language);
}

// Runs act on the file dialog once it is shown, then returns what run answered.
std::string AnswerDialog(const std::function<void(QFileDialog*)>& act,
                         const std::function<std::string()>& run) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(dialog);
  });
  return run();
}

QStringList ButtonTexts(QMessageBox* box) {
  QStringList texts;
  for (QAbstractButton* b : box->buttons()) texts << b->text().remove('&');
  texts.sort();
  return texts;
}

}  // namespace

TEST(QtUiServices, BoxFlagsAndAnswers) {
  using namespace platform;
  QStringList texts;
  QMessageBox::Icon icon{};
  int answer = AnswerBox(kBoxYesNoCancel | kBoxIconQuestion | kBoxDefault2, 2, [&](QMessageBox* box) {
    texts = ButtonTexts(box);
    icon = box->icon();
    box->defaultButton()->click();
  });
  EXPECT_EQ(answer, kIdNo);
  EXPECT_EQ(texts, (QStringList{"Abbrechen", "Ja", "Nein"}));
  EXPECT_EQ(icon, QMessageBox::Question);

  answer = AnswerBox(kBoxAbortRetryIgnore | kBoxIconError | kBoxDefault3, 1, [&](QMessageBox* box) {
    texts = ButtonTexts(box);
    box->defaultButton()->click();
  });
  EXPECT_EQ(answer, kIdIgnore);
  EXPECT_EQ(texts, (QStringList{"Abort", "Ignore", "Retry"}));

  // Escape on a box with Cancel answers Cancel.
  answer = AnswerBox(kBoxOkCancel, 0, [](QMessageBox* box) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &escape);
  });
  EXPECT_EQ(answer, kIdCancel);

  answer = AnswerBox(kBoxOk | kBoxIconWarning, 0, [](QMessageBox* box) { box->defaultButton()->click(); });
  EXPECT_EQ(answer, kIdOk);
}

TEST(QtUiServices, ABoxShowsItsTextAsWrittenNeverAsMarkup) {
  // A received text, a name, a gateway's reply: markup in them is text.
  for (const std::string text : {"Meet <i>now</i>, price 1<2 for you", "<b>Bob</b> &amp; <a href='x'>Ann</a>"}) {
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    AnswerBox(platform::kBoxOk, 0, [&](QMessageBox* box) {
      format = box->textFormat();
      if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) shown = label->text();
      box->defaultButton()->click();
    }, text);
    EXPECT_EQ(format, Qt::PlainText) << text;
    EXPECT_EQ(shown.toStdString(), text);
  }
}

// Ask shows the same box without waiting for it: the caller goes on while
// it is open, and the pressed button arrives once it is pressed.
TEST(QtUiServices, AskReturnsAtOnceAndAnswersWhenPressed) {
  using namespace platform;
  QtUiServices ui;
  QWidget owner;
  owner.show();
  std::vector<int> answers;
  ui.Ask(&owner, "Velmira!", "Quit anyway?", kBoxOkCancel | kBoxIconWarning, 0,
         [&](int answer) { answers.push_back(answer); });
  EXPECT_TRUE(answers.empty());
  QMessageBox* box = owner.findChild<QMessageBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), "Quit anyway?");
  EXPECT_EQ(ButtonTexts(box), (QStringList{"Cancel", "OK"}));
  for (QAbstractButton* b : box->buttons())
    if (box->buttonRole(b) == QMessageBox::AcceptRole) b->click();
  EXPECT_EQ(answers, std::vector<int>{kIdOk});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(owner.findChild<QMessageBox*>(), nullptr);
}

TEST(QtUiServices, FileFilterInQtForm) {
  EXPECT_EQ(QtFileFilter("Text files|*.txt;*.log|All files|*.*"),
            QString("Text files (*.txt *.log);;All files (*.*)"));
  EXPECT_EQ(QtFileFilter(""), QString());
  // The main window's filters name their patterns already: shown once, not twice.
  EXPECT_EQ(QtFileFilter("GIF files (*.gif)|*.gif|All files (*.*)|*.*"),
            QString("GIF files (*.gif);;All files (*.*)"));
}

TEST(QtUiServices, FileDialogsKeepPathsInTheSystemEncoding) {
  // A folder and a file whose names the code page cannot hold whole.
  testsupport::TempDir dir(false);
  const std::string folder = dir.Path() + "\xD0\x9F\xD0\xB8\xD1\x81\xD1\x8C\xD0\xBC\xD0\xB0/";  // Письма
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string file = folder + "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC.txt";  // Grüße €.txt
  ASSERT_TRUE(platform::ReplaceFileAtomically(file, "x"));
  QtUiServices ui;

  std::string startFolder;
  std::string chosen = AnswerDialog(
      [&](QFileDialog* dialog) {
        startFolder = QFile::encodeName(dialog->directory().absolutePath()).toStdString() + "/";
        dialog->selectFile(QFile::decodeName(QByteArray::fromStdString(file)));
        static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
      },
      [&] { return ui.OpenFileDialog("Text files|*.txt", folder); });
  EXPECT_EQ(startFolder, folder);
  EXPECT_EQ(chosen, file);
  EXPECT_TRUE(platform::FileExists(chosen));

  chosen = AnswerDialog(
      [&](QFileDialog* dialog) {
        dialog->selectFile(QFile::decodeName(QByteArray::fromStdString(folder + "Liste")));
        static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
      },
      [&] { return ui.SaveFileDialog("CSV files|*.csv", folder, "csv", "Export"); });
  EXPECT_EQ(chosen, folder + "Liste.csv");

  chosen = AnswerDialog([](QFileDialog* dialog) { dialog->reject(); },
                        [&] { return ui.OpenFileDialog("", folder); });
  EXPECT_EQ(chosen, "");
}
