// The address-book family of windows as a whole: translated from the shipped
// language file without adding to it, and every named control accessible.
#include <QAccessible>
#include <QPushButton>
#include <QRadioButton>

#include "tests/ui/addressbook/address_book_fixture.h"
#include "ui/contacts/contact_list_box.h"
#include "ui/contacts/contact_list_form.h"
#include "ui/contacts/contact_lists_tab.h"

namespace {

// Lists the four top-level windows to check and opens and closes a dialog without a user.
class AddressBookWindowsTest : public AddressBookFixture {
 protected:
  std::vector<QWidget*> All() {
    return {&Config(), &AddressDialog(), &Choice(), &Family().ContactListEditor()};
  }
  void ShowAndClose(QDialog& dialog) {
    // Queuing the reject before exec lets each dialog go through a real show and close with no
    // user.
    WhileModal({[&] { dialog.reject(); }});
    dialog.exec();
  }
};

TEST_F(AddressBookWindowsTest, TranslatedInBothLanguagesWithoutAddingToTheLanguageFile) {
  // The language file's bytes before any window exists, so the test can show afterwards that
  // translating added no key.
  const std::string before = dir_->Read("language.csv");
  Windows();
  // Language 2 is the German one, as the captions checked below show.
  language_.SetLanguage(2);
  Config().FormCreate();
  for (QDialog* dialog : std::initializer_list<QDialog*>{&AddressDialog(), &Choice(), &Family().ContactListEditor()})
    ShowAndClose(*dialog);
  EXPECT_EQ(Tab().bNewAddress->text(), "&Neu");
  EXPECT_EQ(Family().ContactLists().bDeleteContactList->text(), QString::fromUtf8("&Löschen"));
  EXPECT_EQ(Choice().bOK->text(), "&Start");
  EXPECT_EQ(Choice().rbImportSM->text(), "Von der SIM-Karte importieren");
  EXPECT_EQ(Family().ContactListEditor().lbAllContacts->toolTip(),
            QString::fromUtf8("Zum Hinzufügen in die andere Liste ziehen"));
  EXPECT_EQ(Tab().lvAddressBook->headerItem()->text(1).trimmed(), "Nummer");
  language_.SetLanguage(1);
  Config().FormCreate();
  EXPECT_EQ(Tab().bNewAddress->text(), "&New");
  // Back in language 1, the English caption returns, and the file is byte for byte what it was
  // before.
  EXPECT_EQ(dir_->Read("language.csv"), before);
}

TEST_F(AddressBookWindowsTest, EveryNamedControlHasAnAccessibleName) {
  Windows();
  for (QWidget* window : All()) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
      // Unnamed widgets and Qt's own internal ones, whose names start with "qt_", are skipped.
      if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      ASSERT_NE(a, nullptr);
      EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
          << window->objectName().toStdString() << "->" << w->objectName().toStdString();
    }
  }
}

}  // namespace
