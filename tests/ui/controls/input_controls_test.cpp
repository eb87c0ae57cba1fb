#include "ui/controls/input_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "platform/ui_services.h"

namespace {

QColor BaseOf(const QWidget& widget) { return widget.palette().color(QPalette::Base); }
QColor SystemBase(const QWidget& widget) {
  return QApplication::palette(&widget).color(QPalette::Base);
}

// Types each character as a key press carrying that text (QTest's own
// helpers know only ASCII keys).
void Type(QWidget& widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&widget, &press);
  }
}

TEST(InputControls, AreYellowWhileFocusedUnlessReadOnly) {
  QWidget window;
  auto* edit = new TKZQEdit(&window);
  auto* combo = new TKZQComboBox(&window);
  combo->setEditable(true);
  auto* list = new TKZQComboBox(&window);
  auto* memo = new TKZQMemo(&window);
  auto* readOnlyMemo = new TKZQMemo(&window);
  readOnlyMemo->setReadOnly(true);
  QPalette designed = readOnlyMemo->palette();
  designed.setColor(QPalette::Base, Qt::white);
  readOnlyMemo->setPalette(designed);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  QWidget* previous = nullptr;
  for (QWidget* widget : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo),
                          static_cast<QWidget*>(list), static_cast<QWidget*>(memo)}) {
    widget->setFocus();
    EXPECT_EQ(BaseOf(*widget), QColor(255, 255, 0)) << widget->metaObject()->className();
    if (previous) {
      EXPECT_EQ(BaseOf(*previous), SystemBase(*previous));
    }
    previous = widget;
  }
  readOnlyMemo->setFocus();
  EXPECT_EQ(BaseOf(*readOnlyMemo), QColor(Qt::white)) << "a read-only memo keeps its colour";
  EXPECT_EQ(BaseOf(*memo), SystemBase(*memo));
  edit->setFocus();
  EXPECT_EQ(BaseOf(*readOnlyMemo), SystemBase(*readOnlyMemo)) << "and takes the window colour";
}

TEST(InputControls, ComboBoxTextSelectsTheMatchingItem) {
  struct Case {
    QStringList items;
    bool editable;
    QString value;
    int index;
    QString shown;
  } cases[] = {
      {{"GSM", "IRA"}, true, "gsm", 0, "gsm"},    // case ignored, shown as written
      {{"GSM", "IRA"}, false, "ira", 1, "IRA"},   // a drop-down list shows its item
      {{"GSM", "IRA"}, true, "UCS2", 0, "UCS2"},  // no match: the first item
      {{"GSM", "IRA"}, false, "UCS2", 0, "GSM"},
      {{}, true, "x", -1, "x"},  // an empty list selects nothing
      {{}, false, "x", -1, ""},
  };
  for (const Case& c : cases) {
    TKZQComboBox combo;
    combo.setEditable(c.editable);
    combo.addItems(c.items);
    if (combo.count() > 1) combo.setCurrentIndex(1);
    combo.SetText(c.value);
    EXPECT_EQ(combo.currentIndex(), c.index) << c.value.toStdString() << " editable " << c.editable;
    EXPECT_EQ(combo.Text(), c.shown) << c.value.toStdString() << " editable " << c.editable;
  }
}

template <typename Control>
QString TextOf(const Control& control) {
  if constexpr (std::is_same_v<Control, TKZQEdit>) {
    return control.text();
  } else {
    return control.toPlainText();
  }
}

template <typename Control>
void ExpectDigitsOnly() {
  platform::RecordingUiServices ui;
  platform::SetUiServices(&ui);
  Control control;
  control.SetLimitToChars("0123456789");
  Type(control, "12a3");
  EXPECT_EQ(TextOf(control), "123");
  ASSERT_EQ(ui.calls.size(), 1u);
  EXPECT_EQ(ui.calls[0].kind, "beep");
  QTest::keyClick(&control, Qt::Key_Backspace);
  EXPECT_EQ(TextOf(control), "12") << "control keys pass";

  QApplication::clipboard()->setText("x9");
  QTest::keyClick(&control, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(TextOf(control), "12x9") << "pasted text is not filtered";
  QTest::keyClick(&control, Qt::Key_Return);
  QTest::keyClick(&control, Qt::Key_Tab);
  EXPECT_EQ(ui.calls.size(), 1u) << "control keys never beep";
  platform::SetUiServices(nullptr);
}

TEST(InputControls, LimitToCharsDropsOtherTypedCharactersWithABeep) {
  ExpectDigitsOnly<TKZQEdit>();
  ExpectDigitsOnly<TKZQMemo>();
}

TEST(InputControls, EveryCharacterPassesWithoutALimit) {
  platform::RecordingUiServices ui;
  platform::SetUiServices(&ui);
  TKZQEdit edit;
  Type(edit, QString::fromUtf8("a\u00e9\u00ff;1"));
  EXPECT_EQ(edit.text(), QString::fromUtf8("a\u00e9\u00ff;1"));
  EXPECT_TRUE(ui.calls.empty());
  platform::SetUiServices(nullptr);
}

}  // namespace
