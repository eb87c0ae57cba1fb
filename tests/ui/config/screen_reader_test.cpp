// What a screen reader does in the configuration family of windows reaches
// the code a click reaches, and what it reads is what the windows show, in
// the language in force.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "common/session_log.h"
#include "platform/qt_text.h"
#include "tests/ui/config/config_fixture.h"
#include "ui/addressbook/address_book_tab.h"
#include "ui/addressbook/address_book_windows.h"
#include "ui/config/service_details_logic.h"
#include "ui/config/terminal_tab.h"
#include "ui/contacts/contact_lists_tab.h"
#include "ui/controls/input_controls.h"
#include "ui/controls/window_accessibility.h"
#include "ui/messages/message_views.h"
#include "ui/messages/messages_tab.h"

namespace {

using platform::QStringToAnsi;

// Gives "(none)" where no accessible interface exists, so a failure prints a readable value.
QString NameOf(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString("(none)");
}

class ScreenReaderConfigTest : public ConfigWindowsTest {
 protected:
  AddressBookTab& AddressBook() { return Windows().AddressBook().AddressBook(); }
  // Reads the Messages page of the window as its MessagesTab type.
  MessagesTab& Messages() { return *dynamic_cast<MessagesTab*>(Config().Page(ConfigForm::kMessages)); }
  // Index set and then activated, as a pick in the list does.
  void ChooseLanguage(int index) {
    Settings().cbLanguage->setCurrentIndex(index);
    Settings().cbLanguage->activated(index);
  }
};

TEST_F(ScreenReaderConfigTest, CountsAreReadAsShownAndFollowTheLanguage) {
  // Three address book entries, so that count reads 3.
  for (const char* name : {"Anna", "Bert", "Carl"}) {
    TAddressBook entry;
    entry.Name = name;
    entry.Number = "+4912345";
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, entry), DBResult::Done);
  }
  Windows();
  Config().FormActivate();
  QLabel* addressCount = AddressBook().sbPanel;
  QLabel* servicesCount = Services().sbPanel;
  QLabel* listsCount = Windows().AddressBook().ContactLists().sbPanel;
  // The expected services count is taken from the list itself.
  const QString services = QString::number(Services().lvPagerServices->topLevelItemCount());
  EXPECT_EQ(NameOf(addressCount), "3 entries");
  EXPECT_EQ(NameOf(servicesCount), services + " entries");
  EXPECT_EQ(NameOf(listsCount), "0 entries");
  Messages().tbFilter->setText("hello");
  Messages().bSetFilter->click();
  // After a filter is set, the name still follows the panel text, filter note included.
  EXPECT_EQ(NameOf(Messages().sbPanel), Messages().sbPanel->text());
  EXPECT_NE(NameOf(Messages().sbPanel).indexOf("[Filter: hello]"), -1);

  ChooseLanguage(1);
  // After the switch to German, every count, and the status line that holds it, reads the German
  // text that is shown.
  for (QLabel* count : {addressCount, servicesCount, listsCount, Messages().sbPanel}) {
    EXPECT_NE(count->text().indexOf(QString::fromUtf8("Einträge")), -1) << QStringToAnsi(count->text());
    EXPECT_EQ(NameOf(count), count->text());
    EXPECT_EQ(NameOf(count->parentWidget()), count->text());  // the status line
  }
  EXPECT_EQ(NameOf(AddressBook().lvAddressBook), "Adressbuch");
  EXPECT_EQ(NameOf(Messages().twMainSelection), "Ordner");
  EXPECT_EQ(NameOf(Config().bClose), QString::fromUtf8("Schließen"));
  // Back to English, the names follow again.
  ChooseLanguage(0);
  EXPECT_EQ(NameOf(addressCount), "3 entries");
  EXPECT_EQ(NameOf(Messages().twMainSelection), "Folders");
}

TEST_F(ScreenReaderConfigTest, TheFolderPopupsEntriesReachAScreenReader) {
  QMenu* popup = Messages().PopupMenuFolder;
  QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(popup);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
  // Exactly three entries, each read as a menu item by its name.
  ASSERT_EQ(menu->childCount(), 3);
  QStringList entries;
  for (int i = 0; i < menu->childCount(); ++i) {
    QAccessibleInterface* entry = menu->child(i);
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_EQ(entry->role(), QAccessible::MenuItem);
    entries << entry->text(QAccessible::Name);
  }
  EXPECT_EQ(entries, QStringList({"New folder", "Delete folder", "Rename folder"}));
}

// The Toggle of an item in the Settings tab's Skin and Language boxes
// chooses it as a click in the list does: the skin is applied, the windows
// speak the language, and the box says its choice.
TEST_F(ScreenReaderConfigTest, SkinAndLanguageChosenByAnItemsToggleTakeEffect) {
  InstallAccessibility();  // as the program's start does
  dir_->Write("Skins.DB", "[Index]\r\nBlue=#\r\nAlpha=#\r\n[Defaults]\r\n_Entries=2\r\n[Blue]\r\nFileName=b.bmp\r\n"
                          "[Alpha]\r\nFileName=a.bmp\r\n");
  SystemConfig.Skin = "Blue";
  Windows().Refill();
  std::string applied;
  Config().hooks.applySkin = [&](const std::string& skin) {
    applied = skin;
    return std::string();
  };
  Config().show();
  // Finds the item by its accessible name in the box's list child and runs its toggle action;
  // fails the test if no item has that name.
  auto toggleItem = [](QComboBox* box, const QString& item) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box)->child(0);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->childCount(); ++i)
      if (QAccessibleInterface* entry = list->child(i); entry->text(QAccessible::Name) == item) {
        entry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        return;
      }
    ADD_FAILURE() << "no item " << item.toStdString();
  };
  toggleItem(Settings().cbSkin, "Alpha");
  // QTRY_COMPARE waits, because the toggle takes effect through the event loop.
  QTRY_COMPARE(applied, std::string("Alpha"));
  EXPECT_EQ(Settings().cbSkin->currentText(), "Alpha");
  // The box's accessible value says the new choice.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Settings().cbSkin)->text(QAccessible::Value), "Alpha");

  toggleItem(Settings().cbLanguage, Settings().cbLanguage->itemText(1));
  QTRY_COMPARE(NameOf(Config().bClose), QString::fromUtf8("Schließen"));
  EXPECT_EQ(Settings().cbLanguage->currentIndex(), 1);
  // Back to English before the test ends.
  ChooseLanguage(0);
}

TEST_F(ScreenReaderConfigTest, AProtocolToggledByAScreenReaderChangesTheRowsAsAClickDoes) {
  Dialog().Prepare("", 0);
  Dialog().show();
  // The internet and the UCP protocols in turn, each toggled by its radio's accessible action.
  for (auto [radio, protocol] : {std::pair{Dialog().rbInternet, int{spInternet}}, {Dialog().rbUCP, int{spUCP}}}) {
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(radio)->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(radio->isChecked());
    // The expected labels and row come from LayoutForProtocol for that protocol, with false as its
    // second argument.
    const services::ProtocolLayout layout = services::LayoutForProtocol(protocol, false);
    EXPECT_EQ(QStringToAnsi(Dialog().lAccessID->text()), GetMsgText(layout.accessIdLabelKey)) << protocol;
    EXPECT_EQ(QStringToAnsi(Dialog().lParameter1->text()), GetMsgText(layout.parameter1LabelKey)) << protocol;
    EXPECT_EQ(Dialog().tbParameter1->isVisible(), layout.parameter1Row) << protocol;
    // The parameter field is read by the name its label shows.
    EXPECT_EQ(NameOf(Dialog().tbParameter1), Dialog().lParameter1->text()) << protocol;
  }
}

TEST_F(ScreenReaderConfigTest, TheTerminalShowsTheTimeStampsOfLongLines) {
  Windows();
  // Twenty lines of over 400 characters each give the terminal a horizontal scroll bar.
  for (int i = 0; i < 20; ++i) SessionLog(0, "a long line " + std::string(400, 'x'));
  Config().TTab->setCurrentIndex(ConfigForm::kTerminal);
  Config().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Config()));
  QScrollBar* sideways = Config().TabTerminal->mTerminal->horizontalScrollBar();
  EXPECT_GT(sideways->maximum(), 0);
  // The view starts at the left edge and stays there when a new long line arrives, so the start of
  // each line stays in view.
  EXPECT_EQ(sideways->value(), 0);
  SessionLog(0, "one more " + std::string(400, 'y'));
  EXPECT_EQ(sideways->value(), 0);
}

// Every caption of the service dialog and the wizard fits its control, in
// both languages and on every screen.
TEST_F(ScreenReaderConfigTest, NoCaptionOfTheDialogsIsCut) {
  // Every visible label that has text and does not wrap, and every radio and check box, must be at
  // least as wide as its size hint.
  auto uncut = [](QWidget* window, const std::string& where) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(window) || w->width() == 0) continue;
      auto* label = qobject_cast<QLabel*>(w);
      const bool caption = (label && !label->wordWrap() && !label->text().isEmpty()) ||
                           qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
      if (caption) {
        EXPECT_LE(w->sizeHint().width(), w->width()) << where << " " << w->objectName().toStdString();
      }
    }
  };
  for (int language : {0, 1}) {
    ChooseLanguage(language);
    for (const char* service : {"(Internet) Clickatell", "Example SMS centre (UCP)"}) {
      Dialog().Prepare(service, 1);
      Dialog().show();
      uncut(&Dialog(), std::to_string(language) + " " + service);
      Dialog().hide();
    }
    Wizard().FormShow();
    Wizard().show();
    // Measures the wizard's four screens, stepping on with Next.
    for (int screen = 0; screen < 4; ++screen) {
      // Lets the layout settle before the widths are read.
      QApplication::processEvents();
      uncut(&Wizard(), std::to_string(language) + " wizard " + std::to_string(screen));
      Wizard().bNextClick();
    }
    Wizard().hide();
  }
}

}  // namespace
