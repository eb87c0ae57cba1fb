/*
 * Checks the About window against the UI fixture: the text its labels show, the help topic it
 * sets, and the URLs that a click on the web-site label and F1 ask to open. When no URL can open,
 * it checks the single message box that names the manual's file instead.
 */
#include <QTest>

#include "tests/ui/ui_fixture.h"
#include "ui/main/about_form.h"

namespace {

using AboutTest = UiTest;

TEST_F(AboutTest, ShowsVersionAndMakerAndOpensTheWebSiteAndItsHelpTopic) {
  AboutForm about;
  about.show();
  about.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
  EXPECT_EQ(HelpTopic, "idh_how_can_i_get_more_information");
  EXPECT_EQ(about.VerLabel->text().toStdString(), "Version " + ProgramVersion());
  EXPECT_FALSE(ProgramVersion().empty());
  EXPECT_EQ(about.lEMail->text(), "info@kzq-software.example");
  EXPECT_EQ(about.Label1->text(), "Velmira! is made by");
  QTest::mouseClick(about.lWebSite, Qt::LeftButton);
  QTest::keyClick(&about, Qt::Key_F1);
  // The click comes first and F1 second, so the recorded URLs hold the web site and then the
  // manual at this window's topic.
  ASSERT_EQ(Urls().size(), 2u);
  EXPECT_EQ(Urls()[0], "https://www.kzq-software.example/");
  EXPECT_NE(Urls()[1].find("manual.html#idh_how_can_i_get_more_information"), std::string::npos);
}

// Without a browser the web site's link says so, naming the manual's file.
TEST_F(AboutTest, TheWebSiteWithoutABrowserSaysSoAndNamesTheManual) {
  ui_.urlOpens = false;
  AboutForm about;
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  QTest::mouseClick(about.lWebSite, Qt::LeftButton);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], GetMsgText("msgNoBrowser") + "\nhttps://www.kzq-software.example/\n\n" +
                            GetMsgText("msgManualIsAt") + "\n" + ProgramDataDir() + "html/manual.html");
}

}  // namespace
