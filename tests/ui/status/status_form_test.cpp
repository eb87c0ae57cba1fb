/*
 * Checks StatusForm, a small always-on-top tool window with a read-only status line and a Cancel
 * button that stays hidden until asked for. Show opens with an empty line and no Cancel. Mark adds
 * one star per call, and SetLine replaces the text. OfferCancel reveals the button, and a press is
 * latched in CancelPressed until the next Show resets it. Close hides the window without
 * destroying it, so the same form can be shown again.
 */
#include "ui/status/status_form.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

TEST(StatusFormTest, IsAnAlwaysOnTopToolWindowWithoutCloseButton) {
  StatusForm form;
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
  EXPECT_EQ(form.windowTitle(), "Status");
  EXPECT_EQ(form.size(), QSize(285, 20));
  QLineEdit* line = form.findChild<QLineEdit*>("tbStatus");
  ASSERT_EQ(line, form.Line());
  EXPECT_TRUE(line->isReadOnly());
  // The line is one pixel taller than the 20-pixel form.
  EXPECT_EQ(line->geometry(), QRect(0, 0, 285, 21));
  EXPECT_EQ(line->accessibleName(), "Status");
}

TEST(StatusFormTest, MarksGrowToFiftyAndTheFiftyFirstStartsANewRow) {
  StatusForm form;
  form.Show();
  // Fifty marks fill a row. The 51st empties the line instead of adding a star, and the 52nd
  // starts the next row with one.
  for (int i = 0; i < 50; ++i) form.Mark();
  EXPECT_EQ(form.Line()->text(), QString(50, '*'));
  form.Mark();
  EXPECT_EQ(form.Line()->text(), "");
  form.Mark();
  EXPECT_EQ(form.Line()->text(), "*");
  form.SetLine(std::string(51, 'x'));  // a status line longer than a row goes too
  EXPECT_EQ(form.Line()->text(), "");
}

TEST(StatusFormTest, ShowingStartsAnEmptyLineCentredOnTheScreenAndCloseHides) {
  StatusForm form;
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.SetLine("Reading credits");
  EXPECT_EQ(form.Line()->text(), "Reading credits");
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  // One pixel of slack allows for rounding when the centre falls between pixels.
  EXPECT_LE((form.frameGeometry().center() - centre).manhattanLength(), 1);
  form.Close();
  EXPECT_FALSE(form.isVisible());
  form.Show();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Line()->text(), "");
}

TEST(StatusFormTest, CancelIsOfferedOnlyWhenAskedAndAPressIsKeptUntilTheNextShow) {
  StatusForm form;
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QPushButton* cancel = form.findChild<QPushButton*>("bCancel");
  ASSERT_EQ(cancel, form.CancelButton());
  EXPECT_FALSE(cancel->isVisible());
  // The hidden button does not change the form's size.
  EXPECT_EQ(form.size(), QSize(285, 20));
  form.OfferCancel();
  EXPECT_TRUE(cancel->isVisible());
  EXPECT_EQ(cancel->accessibleName(), "Cancel");
  EXPECT_FALSE(form.CancelPressed());
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_TRUE(form.CancelPressed());
  // The button is disabled once pressed, so it cannot be pressed twice. Later marks leave the
  // latched flag alone.
  EXPECT_FALSE(cancel->isEnabled());
  form.Mark();  // the run goes on to its end
  EXPECT_TRUE(form.CancelPressed());
  form.Close();
  form.Show();
  // Show clears the flag, hides the button again and keeps the original size.
  EXPECT_FALSE(form.CancelPressed());
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_EQ(form.size(), QSize(285, 20));
}
