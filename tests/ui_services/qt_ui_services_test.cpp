// The Qt message box honours the box flags (buttons, icon, default button,
// button language) and answers with the pressed button's id.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "common/widgets/qt_ui_services.h"

namespace {

// Runs act on the box once it is shown, then returns what MessageBox answered.
int AnswerBox(unsigned flags, int language, const std::function<void(QMessageBox*)>& act) {
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    act(box);
  });
  QtUiServices ui;
  return ui.MessageBox(nullptr, "Velmira!", "Text", flags, language);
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

TEST(QtUiServices, FileFilterInQtForm) {
  EXPECT_EQ(QtFileFilter("Text files|*.txt;*.log|All files|*.*"),
            QString("Text files (*.txt *.log);;All files (*.*)"));
  EXPECT_EQ(QtFileFilter(""), QString());
}
