#include "ui/controls/input_controls.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <functional>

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

// A character the code page in force cannot hold is refused whether it is
// typed or pasted; the field keeps what it held, and the hint names the
// character set to choose.
template <typename Control>
void ExpectCodePageRefusals() {
  platform::RecordingUiServices ui;
  platform::SetUiServices(&ui);
  struct Case {
    const char* name;
    QString typed;
    const char* hint;  // part of the refusal's hint
  } cases[] = {
      {"Cyrillic", QString::fromUtf8("\u0416"), "ISO (ISO 8859-5 Cyrillic)"},
      {"a Polish letter", QString::fromUtf8("\u0141"), "ISO (ISO 8859-4 Baltic)"},
      {"a Chinese letter", QString::fromUtf8("\u4E2D"), "No character set"},
      {"an emoji", QString::fromUtf8("\U0001F600"), "No character set"},
  };
  for (const Case& c : cases) {
    Control control;
    control.show();
    Type(control, "ab");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.typed);  // one key, a surrogate pair too
    QApplication::sendEvent(&control, &press);
    EXPECT_EQ(TextOf(control), "ab") << c.name << " typed";
    EXPECT_NE(control.property(kRefusalHintProperty).toString().toStdString().find(c.hint), std::string::npos)
        << c.name << ": " << control.property(kRefusalHintProperty).toString().toStdString();
    QApplication::clipboard()->setText("x" + c.typed + "y");
    QTest::keyClick(&control, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(TextOf(control), "ab") << c.name << " pasted";
    Type(control, QString::fromUtf8("\u00e9"));  // in code page 1252
    EXPECT_EQ(TextOf(control), QString::fromUtf8("ab\u00e9")) << c.name;
  }
  EXPECT_EQ(std::count_if(ui.calls.begin(), ui.calls.end(), [](const auto& call) { return call.kind == "beep"; }),
            2 * static_cast<long>(std::size(cases)));
  platform::SetUiServices(nullptr);
}

TEST(InputControls, CharactersOutsideTheCodePageAreRefusedWithTheSetToChoose) {
  ExpectCodePageRefusals<TKZQEdit>();
  ExpectCodePageRefusals<TKZQMemo>();
}

// A value set in one piece through the accessibility interface (a screen
// reader's speech input or on-screen keyboard) meets the checks typing meets;
// a one-line field (an edit, an editable box such as a port box) also
// refuses control characters, typed into it or pasted, so the value used is
// the value stored.
TEST(InputControls, ValuesSetThroughTheAccessibilityInterfaceOrPastedMeetTheChecks) {
  platform::RecordingUiServices ui;
  platform::SetUiServices(&ui);
  TKZQComboBox port;
  port.setEditable(true);
  port.addItems({"/dev/ttyS0", "/dev/ttyUSB0"});
  port.show();
  QApplication::processEvents();
  TKZQEdit edit;
  edit.show();
  struct Field {
    const char* name;
    QWidget* widget;
    std::function<QString()> text;
  } fields[] = {
      {"edit", &edit, [&] { return edit.text(); }},
      {"port box", port.lineEdit(), [&] { return port.currentText(); }},
  };
  struct Case {
    const char* name;
    QString value;
    bool takes;
    const char* hint;  // part of the refusal's hint
  } cases[] = {
      {"a letter of the code page", QString::fromUtf8("Zo\u00eb"), true, ""},
      {"a letter outside it", QString::fromUtf8("Zo\u00eb \u0416 x"), false, "ISO (ISO 8859-5 Cyrillic)"},
      {"a device path outside it", QString::fromUtf8("/dev/tty\u0416\u4E2D"), false, "ISO (ISO 8859-5 Cyrillic)"},
      {"a tab and a line break", "P\tQ\nR", false, "control characters"},
      {"a carriage return", "S\rT", false, "control characters"},
  };
  for (const Field& f : fields) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.widget);
    ASSERT_NE(a, nullptr) << f.name;
    ASSERT_NE(a->editableTextInterface(), nullptr) << f.name;
    for (const Case& c : cases) {
      const bool takes = c.takes;
      // Through the accessibility interface: the whole text replaced at once.
      const QString before = f.text();
      a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), c.value);
      QApplication::processEvents();
      EXPECT_EQ(f.text().toStdString(), (takes ? c.value : before).toStdString()) << f.name << ", " << c.name;
      if (!takes) {
        EXPECT_NE(f.widget->property(kRefusalHintProperty).toString().toStdString().find(c.hint), std::string::npos)
            << f.name << ", " << c.name << ": " << f.widget->property(kRefusalHintProperty).toString().toStdString();
      }
      // Pasted into what it holds now.
      const QString held = f.text();
      QApplication::clipboard()->setText(c.value);
      f.widget->setFocus();
      QTest::keyClick(f.widget, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(f.text().contains(c.value), takes) << f.name << ", " << c.name << " pasted";
      if (!takes) {
        EXPECT_EQ(f.text().toStdString(), held.toStdString()) << f.name << ", " << c.name << " pasted";
      }
    }
  }
  platform::SetUiServices(nullptr);
}

// A screen reader sets a memo's whole text (speech input, an on-screen
// keyboard) as the bus's SetTextContents does: through replaceText, which
// takes the old text out and then puts the new one in, or by setting the
// value. A text outside the code page is refused as typing is, and the memo
// keeps what it held; pasting behaves as before.
TEST(InputControls, AMemoSetThroughTheAccessibilityInterfaceKeepsItsTextWhenRefused) {
  platform::RecordingUiServices ui;
  platform::SetUiServices(&ui);
  TKZQMemo memo;
  QPlainTextEdit display;  // as the phone window's message display
  RefuseCharactersOutsideCodePage(&display);
  struct Field {
    const char* name;
    QPlainTextEdit* widget;
  } fields[] = {{"memo", &memo}, {"display", &display}};
  const QString start = "first line\nsecond line";
  const int all = static_cast<int>(start.size());
  struct Way {
    const char* name;
    int from, to;  // what the new text replaces
    bool asValue;  // set as the value rather than replaced
  } ways[] = {
      {"whole text replaced", 0, all, false},
      {"value set", 0, all, true},
      {"a part replaced", 1, 3, false},
  };
  struct Case {
    const char* name;
    QString value;
    const char* hint;  // part of the refusal's hint; none where the value is taken
  } cases[] = {
      {"letters of the code page over two lines", QString::fromUtf8("Zo\u00eb\nsays hi"), nullptr},
      {"a Cyrillic letter", QString::fromUtf8("Zo\u00eb \u0416 x"), "ISO (ISO 8859-5 Cyrillic)"},
      {"only a Cyrillic letter", QString::fromUtf8("\u0416"), "ISO (ISO 8859-5 Cyrillic)"},
      {"an emoji", QString::fromUtf8("ok \U0001F600"), "No character set"},
      {"nothing", "", nullptr},
  };
  for (const Field& f : fields) {
    f.widget->show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.widget);
    ASSERT_NE(a, nullptr) << f.name;
    ASSERT_NE(a->editableTextInterface(), nullptr) << f.name;
    for (const Way& way : ways) {
      for (const Case& c : cases) {
        const std::string where = std::string(f.name) + ", " + way.name + ", " + c.name;
        const bool takes = c.hint == nullptr;
        f.widget->setPlainText(start);
        f.widget->setProperty(kRefusalHintProperty, QVariant());
        const QString expected = takes ? start.left(way.from) + c.value + start.mid(way.to) : start;
        if (way.asValue) {
          a->setText(QAccessible::Value, c.value);
        } else {
          a->editableTextInterface()->replaceText(way.from, way.to, c.value);
        }
        EXPECT_EQ(f.widget->toPlainText().toStdString(), expected.toStdString()) << where;
        const std::string hint = f.widget->property(kRefusalHintProperty).toString().toStdString();
        EXPECT_EQ(hint.empty(), takes) << where;
        if (!takes) {
          EXPECT_NE(hint.find(c.hint), std::string::npos) << where << ": " << hint;
        }
        QApplication::processEvents();
        // Typing goes on from there; pasting is refused or taken as before.
        f.widget->setFocus();
        f.widget->moveCursor(QTextCursor::End);
        Type(*f.widget, "!");
        EXPECT_EQ(f.widget->toPlainText().toStdString(), (expected + "!").toStdString()) << where;
        QApplication::clipboard()->setText(c.value);
        QTest::keyClick(f.widget, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.widget->toPlainText().toStdString(), (expected + "!" + (takes ? c.value : "")).toStdString())
            << where << " pasted";
      }
    }
  }
  platform::SetUiServices(nullptr);
}

}  // namespace
