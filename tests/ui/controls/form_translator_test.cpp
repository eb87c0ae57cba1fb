/*
 * Tests TranslateForm and TranslatePopupMenu against a semicolon-separated language file with a
 * key column and one column per language, where each key is a chain of object names joined by
 * "->". Window builds a widget tree whose object names match those keys. Each test writes kFile to
 * a temporary directory, loads it into TLanguage and selects column 2, translates, then checks
 * every caption and hint. The file is read back to see which missing keys were appended.
 */
#include "ui/controls/form_translator.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

#include "common/language.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/input_controls.h"
#include "tests/support/test_support.h"

namespace {

// Keys start at the form or at a named container such as gbFilter, pBottom or PageControl1. The
// hint's "\\n" is a literal backslash-n, which becomes a line break once translated.
const std::string kFile =
    "Key;English;Deutsch\r\n"
    "ConfigForm->Caption;Configuration;Konfiguration\r\n"
    "ConfigForm->mFile->Caption;&File;&Datei\r\n"
    "ConfigForm->mRecent->Caption;Recent;Zuletzt\r\n"
    "ConfigForm->mRecent1->Caption;One;Eins\r\n"
    "ConfigForm->mDeep->Caption;Deep;Tief\r\n"
    "ConfigForm->lTitle->Caption;Title;Titel\r\n"
    "ConfigForm->lTitle->Hint;Tip;Zwei\\nZeilen\r\n"
    "ConfigForm->bHelp->Hint;Help me;Hilfe\r\n"
    "TabGeneral->Caption;General;Allgemein\r\n"
    "TabGeneral->lLanguage->Caption;Language;Sprache\r\n"
    "TabGeneral->cbLanguage->Hint;Pick;W\xE4hlen\r\n"
    "TabGeneral->bApply->Caption;Apply;Anwenden\r\n"
    "TabMessages->Caption;Messages;Nachrichten\r\n"
    "gbFilter->Caption;Filter;Filtern\r\n"
    "gbFilter->cbHide->Caption;Hide;Verbergen\r\n"
    "TabMessages->rgMode->Caption;Mode;Modus\r\n"
    "rgMode->rbA->Caption;A;Erstens\r\n"
    "pBottom->bOK->Caption;OK;Gut\r\n"
    "PageControl1->lPlain->Caption;Plain;Schlicht\r\n"
    "PopupMenuFolder->pmNew->Caption;&New;&Neu\r\n"
    "PopupMenuFolder->pmSub->Caption;Sub;Unter\r\n";

// Creates a child owned by parent and sets the object name that forms its part of a translation
// key.
template <typename T>
T* Named(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  widget->setObjectName(name);
  return widget;
}

// A configuration-like window with a menu three levels deep (and one deeper),
// a tab widget, a group box, a radio group, a panel and an unnamed wrapper.
struct Window {
  // Only window is held by value; every other member points to a child it owns, so all are freed
  // with it.
  QWidget window;
  QLabel* lTitle;
  QPushButton* bHelp;
  QTabWidget* tabs;
  QWidget* tabGeneral;
  QWidget* tabMessages;
  QLabel* lLanguage;
  TKZQComboBox* cbLanguage;
  QPushButton* bApply;
  QGroupBox* gbFilter;
  QCheckBox* cbHide;
  QGroupBox* rgMode;
  QRadioButton* rbA;
  QPushButton* bOK;
  QLabel* lPlain;
  QLabel* unnamed;
  QAction* mFile;
  QAction* mRecent;
  QAction* mRecent1;
  QAction* mDeep;

  Window() {
    window.setObjectName("ConfigForm");
    window.setWindowTitle("Configuration");
    auto* menuBar = new QMenuBar(&window);
    QMenu* file = menuBar->addMenu("&File");
    mFile = file->menuAction();
    mFile->setObjectName("mFile");
    QMenu* recent = file->addMenu("Recent");
    recent->setObjectName("mRecent");  // named on the menu, not its action
    mRecent = recent->menuAction();
    file->addSeparator();
    QMenu* recentItems = recent->addMenu("One");
    mRecent1 = recentItems->menuAction();
    mRecent1->setObjectName("mRecent1");
    mDeep = recentItems->addAction("Deep");
    mDeep->setObjectName("mDeep");

    lTitle = Named<QLabel>(&window, "lTitle");
    lTitle->setText("Title");
    lTitle->setToolTip("Tip");
    // SetShowHint marks lTitle's hint as shown, so it is translated. bHelp is not marked, so its
    // hint stays, and its missing caption key is appended to the file.
    SetShowHint(lTitle, true);
    bHelp = Named<QPushButton>(&window, "bHelp");
    bHelp->setText("?");
    bHelp->setToolTip("Help me");  // hints not shown: stays as it is

    tabs = Named<QTabWidget>(&window, "PageControl1");
    tabGeneral = Named<QWidget>(nullptr, "TabGeneral");
    tabs->addTab(tabGeneral, "General");
    lLanguage = Named<QLabel>(tabGeneral, "lLanguage");
    lLanguage->setText("Language");
    cbLanguage = Named<TKZQComboBox>(tabGeneral, "cbLanguage");
    cbLanguage->addItem("stale");
    cbLanguage->setToolTip("Pick");
    SetShowHint(cbLanguage, true);
    auto* wrapper = new QWidget(tabGeneral);  // arranges only: its controls belong to the tab
    bApply = Named<QPushButton>(wrapper, "bApply");
    bApply->setText("Apply");

    tabMessages = Named<QWidget>(nullptr, "TabMessages");
    tabs->addTab(tabMessages, "Messages");
    gbFilter = Named<QGroupBox>(tabMessages, "gbFilter");
    gbFilter->setTitle("Filter");
    cbHide = Named<QCheckBox>(gbFilter, "cbHide");
    cbHide->setText("Hide");
    rgMode = Named<QGroupBox>(tabMessages, "rgMode");
    rgMode->setTitle("Mode");
    // MarkRadioGroup makes rgMode a radio group: its title is translated, but its buttons are not
    // walked.
    MarkRadioGroup(rgMode);
    rbA = Named<QRadioButton>(rgMode, "rbA");
    rbA->setText("A");
    auto* unnamedPage = new QWidget;  // its controls belong to the tab widget
    tabs->addTab(unnamedPage, "Plain");
    lPlain = Named<QLabel>(unnamedPage, "lPlain");
    lPlain->setText("Plain");

    auto* pBottom = Named<QFrame>(&window, "pBottom");
    bOK = Named<QPushButton>(pBottom, "bOK");
    bOK->setText("OK");
    // Without an object name this label has no key and keeps its text.
    unnamed = new QLabel("unnamed", &window);
  }
};

TEST(FormTranslator, TranslatesAWindowByObjectNames) {
  testsupport::TempDir dir;
  dir.Write("language.csv", kFile);
  TLanguage language;
  language.LoadLanguageFile(dir.File("language.csv"));
  // Column 1 is English and column 2 Deutsch.
  language.SetLanguage(2);
  Window w;

  // cbLanguage is refilled from the header's language names, so "stale" is gone afterwards.
  TranslateForm(language, &w.window, w.cbLanguage);

  EXPECT_EQ(w.window.windowTitle(), "Konfiguration");
  EXPECT_EQ(w.mFile->text(), "&Datei");
  EXPECT_EQ(w.mRecent->text(), "Zuletzt");
  EXPECT_EQ(w.mRecent1->text(), "Eins");
  // mDeep sits a fourth level down, below the depth walked, so it keeps "Deep".
  EXPECT_EQ(w.mDeep->text(), "Deep") << "menus are translated three levels deep";
  EXPECT_EQ(w.lTitle->text(), "Titel");
  EXPECT_EQ(w.lTitle->toolTip(), "Zwei\nZeilen");
  EXPECT_EQ(w.bHelp->toolTip(), "Help me");
  EXPECT_EQ(w.tabs->tabText(0), "Allgemein");
  EXPECT_EQ(w.tabs->tabText(1), "Nachrichten");
  EXPECT_EQ(w.lLanguage->text(), "Sprache");
  EXPECT_EQ(w.cbLanguage->toolTip(), QString::fromUtf8("W\u00e4hlen"));
  EXPECT_EQ(w.bApply->text(), "Anwenden");
  EXPECT_EQ(w.gbFilter->title(), "Filter") << "a group box keeps its own caption";
  EXPECT_EQ(w.cbHide->text(), "Verbergen");
  EXPECT_EQ(w.rgMode->title(), "Modus") << "a radio group is a control with a caption";
  EXPECT_EQ(w.rbA->text(), "A") << "a radio group's items are not walked";
  EXPECT_EQ(w.bOK->text(), "Gut");
  EXPECT_EQ(w.lPlain->text(), "Schlicht");
  EXPECT_EQ(w.tabs->tabText(2), "Plain") << "an unnamed page has no caption key";
  EXPECT_EQ(w.unnamed->text(), "unnamed");
  ASSERT_EQ(w.cbLanguage->count(), 2);
  EXPECT_EQ(w.cbLanguage->itemText(0), "English");
  EXPECT_EQ(w.cbLanguage->itemText(1), "Deutsch");

  // The only line appended is bHelp's caption key with its current text "?" and no translation.
  EXPECT_EQ(dir.Read("language.csv"), kFile + "ConfigForm->bHelp->Caption;?\r\n")
      << "only the caption the file lacked is added, with its current text";
}

// A popup menu gets its direct actions and submenu titles translated; the inner pmNew inside pmSub
// keeps "&New", and the file is not changed.
TEST(FormTranslator, TranslatesThePopupMenuTopLevelOnly) {
  testsupport::TempDir dir;
  dir.Write("language.csv", kFile);
  TLanguage language;
  language.LoadLanguageFile(dir.File("language.csv"));
  language.SetLanguage(2);
  QMenu popup;
  popup.setObjectName("PopupMenuFolder");
  QAction* pmNew = popup.addAction("&New");
  pmNew->setObjectName("pmNew");
  QMenu* sub = popup.addMenu("Sub");
  sub->setObjectName("pmSub");
  QAction* inner = sub->addAction("&New");
  inner->setObjectName("pmNew");

  // TranslatePopupMenu reads the global Language, which is set for the call and cleared after it.
  Language = &language;
  TranslatePopupMenu(&popup);
  Language = nullptr;

  EXPECT_EQ(pmNew->text(), "&Neu");
  EXPECT_EQ(sub->menuAction()->text(), "Unter");
  EXPECT_EQ(inner->text(), "&New");
  EXPECT_EQ(dir.Read("language.csv"), kFile);
}

}  // namespace
