// The Address Book tab: its list, New, Edit and Delete through the address
// dialog, keys and sorting, and deletions that contact lists follow.
#include <sys/stat.h>

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/text_helpers.h"
#include "tests/ui/addressbook/address_book_fixture.h"
#include "tests/ui/real_box.h"
#include "ui/addressbook/address_book_logic.h"
#include "ui/controls/input_controls.h"

namespace {

using platform::AnsiToQString;

// Adds nothing to the fixture; it gives these tests their own suite name.
class AddressBookTabTest : public AddressBookFixture {};

TEST_F(AddressBookTabTest, ListShowsTheBookSortedByNameWithItsCount) {
  Windows();
  EXPECT_EQ(Rows(), "");
  EXPECT_EQ(CountShown(), "0 entries");
  Add("Zed", "+49 1");
  Add("ann", "2");
  Add("Bob", "3");
  Tab().ListAddressBook();
  // Names sort without regard to letter case: "ann" comes before "Bob" even though 'B' comes
  // before 'a' in byte order.
  EXPECT_EQ(Rows(), "ann=2 Bob=3 Zed=+49 1 ");
  EXPECT_EQ(CountShown(), "3 entries");
  QTreeWidget* list = Tab().lvAddressBook;
  EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
  // Header captions are padded with spaces to 30 and 20 characters, and the third column is kept
  // at zero width.
  EXPECT_EQ(list->headerItem()->text(0), AnsiToQString(PadTextRight("Name", ' ', 30)));
  EXPECT_EQ(list->headerItem()->text(1), AnsiToQString(PadTextRight("Number", ' ', 20)));
  EXPECT_EQ(list->columnWidth(2), 0);
  SelectRows({0, 1});
  // Edit needs exactly one selected row: two selected disable it, and one enables it.
  EXPECT_FALSE(Tab().bEditAddress->isEnabled());
  SelectRows({1});
  EXPECT_TRUE(Tab().bEditAddress->isEnabled());
  Tab().lvAddressBookColumnClick(0);  // ascending, as listed
  EXPECT_EQ(Rows(), "ann=2 Bob=3 Zed=+49 1 ");
  Tab().lvAddressBookColumnClick(0);
  // A second click on the same column reverses the order.
  EXPECT_EQ(Rows(), "Zed=+49 1 Bob=3 ann=2 ");
  Tab().lvAddressBookColumnClick(1);  // numbers, ascending
  // The number column sorts on its own values: "+49 1" comes before "2", and "2" before "3".
  EXPECT_EQ(Rows(), "Zed=+49 1 ann=2 Bob=3 ");
}

TEST_F(AddressBookTabTest, EveryEntryTheRecordFunctionsReachIsListed) {
  struct Case {
    const char* what;
    std::string file;
    std::string rows;
  } cases[] = {
      {"lines ended by CR alone",
       "[Index]\rAnn=#\rBob=#\r[Defaults]\r_Entries=2\r[Ann]\rNumber=1\r[Bob]\rNumber=2\r", "Ann=1 Bob=2 "},
      {"an entry without a number has no section",
       "[Index]\r\nAnn=#\r\nBob=#\r\n[Defaults]\r\n_Entries=2\r\n[Bob]\r\nNumber=2\r\n", "Ann= Bob=2 "},
  };
  // In the first case lines end in bare CR. In the second, Ann is in the index but has no [Ann]
  // section, so Ann is listed with an empty number.
  Windows();
  // Each case rewrites the whole file, then checks that the record functions read two entries and
  // that the tab lists both.
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::ReplaceFileAtomically(dir_->File(kAddressFile), c.file));
    ASSERT_EQ(ReadAddressBook().size(), 2u) << c.what;
    Tab().ListAddressBook();
    EXPECT_EQ(Rows(), c.rows) << c.what;
    EXPECT_EQ(CountShown(), "2 entries") << c.what;
  }
  // Listed, the entry without a number can be deleted like any other.
  SelectRows({0});
  // One OK answer is queued for the single delete question.
  ui_.boxAnswers = {platform::kIdOk};
  Tab().bDeleteAddress->click();
  EXPECT_EQ(Book(), "Bob=2 ");
  EXPECT_EQ(Rows(), "Bob=2 ");
}

TEST_F(AddressBookTabTest, NamesSortAsTheUsersLanguageSortsThem) {
  // saved is initialised from the default locale before the body changes it, so the destructor
  // restores the old default even when an assertion ends the test early.
  struct LocaleInForce {
    QLocale saved;
    explicit LocaleInForce(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleInForce() { QLocale::setDefault(saved); }
  } german(QLocale(QLocale::German, QLocale::Germany));
  Add("Zed", "1");
  Add("\xC4rger", "2");  // Windows-1252
  Add("anna", "3");
  Add("\xE9mile", "4");
  Add("Bob", "5");
  Windows();
  Tab().ListAddressBook();
  // German collation puts Ä with A and é with E. So "Ärger" follows "anna" and "émile" follows
  // "Bob", instead of both landing after "Zed" as they would in byte order.
  EXPECT_EQ(Rows(), "anna=3 \xC4rger=2 Bob=5 \xE9mile=4 Zed=1 ");
  Tab().lvAddressBook->header()->sectionClicked(0);  // ascending, as listed
  // Emitting the header's signal directly takes the same path as a user's click on the column.
  Tab().lvAddressBook->header()->sectionClicked(0);
  EXPECT_EQ(Rows(), "Zed=1 \xE9mile=4 Bob=5 \xC4rger=2 anna=3 ");
}

TEST_F(AddressBookTabTest, ADeleteTheStoreCannotTakeSaysWhyAndKeepsTheRow) {
  Add("Ann", "1");
  Add("Bob", "2");
  Windows();
  Tab().ListAddressBook();
  SelectRows({0});
  // FileWritesFail lives only inside the lambda, so the size limit covers just the click. The
  // cleared call log and the fresh answer let each attempt's boxes be counted from zero.
  auto deleteWhileFull = [this] {
    ui_.calls.clear();
    ui_.boxAnswers = {platform::kIdOk};
    testsupport::FileWritesFail full;
    Tab().bDeleteAddress->click();
  };
  // Not even the contact lists' file can be made: said before any question.
  deleteWhileFull();
  ASSERT_EQ(BoxTexts().size(), 1u);
  // rfind(prefix, 0) == 0 checks that the text starts with the prefix; the rest is the system's
  // error text.
  EXPECT_EQ(BoxTexts()[0].rfind(GetMsgText("msgDatabaseUnreadable") + " " + kContactListFile + ": ", 0), 0u)
      << BoxTexts()[0];
  EXPECT_EQ(BoxFlags()[0], platform::kBoxOk | platform::kBoxIconError);
  // The lists' file there, the entry's deletion fails.
  GetContactListNames();
  deleteWhileFull();
  EXPECT_EQ(Book(), "Ann=1 Bob=2 ");
  EXPECT_EQ(Rows(), "Ann=1 Bob=2 ");
  ASSERT_EQ(BoxTexts().size(), 2u);  // the question, then why
  EXPECT_EQ(BoxTexts()[1].rfind(GetMsgText("msgEntryNotDeleted") + " Ann: ", 0), 0u) << BoxTexts()[1];
  // "too large" comes from the EFBIG error that the zero size limit causes.
  EXPECT_NE(BoxTexts()[1].find("too large"), std::string::npos) << BoxTexts()[1];
  EXPECT_EQ(BoxFlags()[1], platform::kBoxOk | platform::kBoxIconError);
  // The entry goes, but a list naming it cannot be written: said too.
  ASSERT_EQ(SaveContactList("TEAM", "", {"Ann"}), DBResult::Done);
  // A read-only lists' file lets the entry's deletion succeed while the update of TEAM fails.
  ASSERT_EQ(::chmod(dir_->File(kContactListFile).c_str(), 0444), 0);
  ui_.calls.clear();
  ui_.boxAnswers = {platform::kIdOk};
  Tab().bDeleteAddress->click();
  EXPECT_EQ(Book(), "Bob=2 ");
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[1].rfind(GetMsgText("msgCouldNotAddEntry") + " " + kContactListFile + ": ", 0), 0u)
      << BoxTexts()[1];
  EXPECT_NE(BoxTexts()[1].find("read-only"), std::string::npos) << BoxTexts()[1];
}

TEST_F(AddressBookTabTest, TheTabFollowsAnotherWritersChangeWhenShown) {
  Windows();
  Add("Ann", "1");
  // Switching to the tab makes it list the book again, which picks up the entry Add wrote after
  // the windows were up.
  Config().TTab->setCurrentIndex(ConfigForm::kAddressBook);
  EXPECT_EQ(Rows(), "Ann=1 ");
}

TEST_F(AddressBookTabTest, NewEntryJoinsTheEndOfTheListAndEditChangesItsRow) {
  Add("Zed", "1");
  Windows();
  TfAddressDetails& d = AddressDialog();
  // The action runs while the dialog that the Insert key below opens is modal.
  WhileModal({[&] {
    d.tbName->setText("Ann");
    d.tbNumber->setText("+44 2");
    d.bOK->click();
  }});
  QTest::keyClick(Tab().lvAddressBook, Qt::Key_Insert);
  EXPECT_EQ(Rows(), "Zed=1 Ann=+44 2 ");  // not in sorted place until the next listing
  EXPECT_EQ(CountShown(), "2 entries");
  EXPECT_EQ(Tab().lvAddressBook->currentItem(), Tab().lvAddressBook->topLevelItem(1));
  WhileModal({[&] {
    EXPECT_EQ(platform::QStringToAnsi(d.tbName->text()), "Ann");
    EXPECT_EQ(platform::QStringToAnsi(d.tbNumber->text()), "+44 2");
    d.tbName->setText("Anna");
    d.tbNumber->setText("+44 3");
    d.bOK->click();
  }});
  // A double click edits the current row, the new Ann.
  Tab().lvAddressBookDblClick();
  EXPECT_EQ(Rows(), "Zed=1 Anna=+44 3 ");
  // The renamed entry keeps its place after Zed in record order.
  EXPECT_EQ(Book(), "Zed=1 Anna=+44 3 ");
  // Cancel changes nothing.
  WhileModal({[&] { d.bCancel->click(); }});
  Tab().bNewAddressClick();
  EXPECT_EQ(Rows(), "Zed=1 Anna=+44 3 ");
  // Nothing selected: only a beep.
  Tab().lvAddressBook->clearSelection();
  ui_.calls.clear();
  Tab().bEditAddressClick();
  Tab().bDeleteAddressClick();
  // Exactly two recorded calls: each button only beeps and opens no box.
  ASSERT_EQ(ui_.calls.size(), 2u);
  EXPECT_EQ(ui_.calls[0].kind, "beep");
  EXPECT_EQ(ui_.calls[1].kind, "beep");
}

TEST_F(AddressBookTabTest, DeleteAsksOnceAndSelectsTheRowBefore) {
  for (const char* name : {"A", "B", "C", "D"}) Add(name, "1");
  Windows();
  SelectRows({1, 2});
  // Cancel on the question leaves all four entries.
  ui_.boxAnswers = {platform::kIdCancel};
  QTest::keyClick(Tab().lvAddressBook, Qt::Key_Delete);
  // Two selected rows share one question, m188, without naming them.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText("m188")});
  EXPECT_EQ(Book(), "A=1 B=1 C=1 D=1 ");
  ui_.calls.clear();
  Tab().bDeleteAddressClick();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText("m188")});
  EXPECT_EQ(Book(), "A=1 D=1 ");
  EXPECT_EQ(Rows(), "A=1 D=1 ");
  // With B and C gone, the row before them, A, becomes current.
  EXPECT_EQ(RowText(Tab().lvAddressBook->currentItem(), 0), "A");
  EXPECT_EQ(CountShown(), "2 entries");
  // The first row deleted: the new first row.
  SelectRows({0});
  ui_.calls.clear();
  Tab().bDeleteAddressClick();
  // A single row's question is m001 followed by the name and ']'.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText("m001") + "A]"});
  EXPECT_EQ(RowText(Tab().lvAddressBook->currentItem(), 0), "D");
}

TEST_F(AddressBookTabTest, TheDeleteQuestionShowsANameAsWrittenNotAsMarkup) {
  const std::string name = "<b>Bob</b> & 1<2";
  Add(name, "1");
  Windows();
  SelectRows({0});
  // The box is caught as it is really shown. Its plain-text format keeps the tags, '&' and '<' in
  // the name from being read as rich text.
  const ShownBox box = CatchRealBox([&] { QTest::keyClick(Tab().lvAddressBook, Qt::Key_Delete); });
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.format, Qt::PlainText);
  EXPECT_NE(box.text.find(name), std::string::npos) << box.text;
}

TEST_F(AddressBookTabTest, DeletingAMemberNamesItsListsAndTakesItOutOfThem) {
  Add("Ann", "1");
  Add("Bob", "2");
  Add("Cy", "3");
  // FRIENDS stores "bob" in lower case, yet deleting Bob names it: members match entries without
  // regard to letter case.
  ASSERT_EQ(SaveContactList("FRIENDS", "", {"Ann", "bob"}), DBResult::Done);
  ASSERT_EQ(SaveContactList("WORK", "", {"Bob", "Cy"}), DBResult::Done);
  Windows();
  SelectRows({1});  // Bob
  ui_.boxAnswers = {platform::kIdCancel};
  Tab().bDeleteAddressClick();
  // After the entry line, the question names every list that holds the entry, separated by commas;
  // Cancel leaves those lists as they were.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText("m001") + "Bob]\n\n" +
                                                 GetMsgText("msgDeleteListMember") + " FRIENDS, WORK"});
  EXPECT_EQ(GetContactListMembers("FRIENDS"), (std::vector<std::string>{"Ann", "bob"}));
  ui_.calls.clear();
  SelectRows({1, 2});  // Bob and Cy: one question, every list named once
  Tab().bDeleteAddressClick();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText("m188") + "\n\n" + GetMsgText("msgDeleteListMember") +
                                                 " FRIENDS, WORK"});
  EXPECT_EQ(Book(), "Ann=1 ");
  EXPECT_EQ(GetContactListMembers("FRIENDS"), std::vector<std::string>{"Ann"});
  EXPECT_TRUE(GetContactListMembers("WORK").empty());
  EXPECT_TRUE(DBKeyExists(fDB->ContactListDB, "WORK"));  // the list stays, empty
}

}  // namespace
