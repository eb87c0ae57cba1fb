// The Contact List tab and the contact-list editor: the checks before a list
// is stored, names moved between the two boxes, change detection, trimmed
// upper-case names, and the tab's rows.
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "common/text_helpers.h"
#include "platform/core/file_util.h"
#include "platform/qt_text.h"
#include "storage/message_store.h"
#include "tests/ui/config/config_fixture.h"
#include "ui/addressbook/address_book_windows.h"
#include "ui/config/list_operations.h"
#include "ui/contacts/contact_list_box.h"
#include "ui/contacts/contact_list_form.h"
#include "ui/contacts/contact_list_logic.h"
#include "ui/contacts/contact_lists_tab.h"
#include "ui/controls/input_controls.h"

namespace {

using namespace contactlists;
using Names = std::vector<std::string>;

// Fixture for the Contact List tab and editor, both reached through Windows().AddressBook(); fDB,
// dir_ and ui_ come from ConfigWindowsTest, and ui_.calls records every message box shown.
class ContactListsTest : public ConfigWindowsTest {
 protected:
  ContactListsTab& Tab() { return Windows().AddressBook().ContactLists(); }
  TfContactList& Editor() { return Windows().AddressBook().ContactListEditor(); }
  // Stores an address-book record with the given name and the fixed number "1". A failed ASSERT
  // here returns only from this helper, not from the calling test.
  static void Add(const std::string& name) {
    TAddressBook e;
    e.Name = name;
    e.Number = "1";
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, e), DBResult::Done);
  }
  // Gives the contact list file's raw bytes, so a test can compare before and after and show that
  // a refused or cancelled save wrote nothing.
  std::string ListFile() const {
    std::string bytes;
    platform::ReadWholeFile(dir_->File(kContactListFile), bytes);
    return bytes;
  }
  // Joins each tab row as "name=members " with a trailing space, so one string holds the whole
  // tab; two lists give "FRIENDS=1 WORK=2 ".
  std::string Rows() {
    std::string text;
    QTreeWidget* list = Tab().lvContactList;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      text += RowText(list->topLevelItem(i), 0) + "=" + RowText(list->topLevelItem(i), 1) + " ";
    return text;
  }
  // Clears the selection first, so only the listed row indexes end up selected.
  void SelectRows(const std::vector<int>& rows) {
    QTreeWidget* list = Tab().lvContactList;
    list->clearSelection();
    for (int row : rows) list->topLevelItem(row)->setSelected(true);
  }
  // Selects box items whose ANSI text equals a given name exactly; names missing from the box are
  // skipped.
  static void Select(ContactListBox* box, const Names& names) {
    box->clearSelection();
    for (int i = 0; i < box->count(); ++i)
      for (const std::string& name : names)
        if (platform::QStringToAnsi(box->item(i)->text()) == name) box->item(i)->setSelected(true);
  }
  // Sets the name as typed and presses OK (no modal loop).
  void Save(const std::string& typed) {
    // Resets the dialog result, so a refused save leaves it at 0 and Accepted() reflects only this
    // press.
    Editor().setResult(0);
    Editor().tbContactList->setText(platform::AnsiToQString(typed));
    Editor().bSaveListClick();
  }
  bool Accepted() { return Editor().result() == QDialog::Accepted; }
};

// Table test of CheckListForm alone: each row sets new or edit, the old name, the typed name and
// the changed flag, and expects the refusal key ("" when accepted), the trimmed name and whether
// to store. exists answers from the two stored names through SameText.
TEST(ContactListChecks, RefusalsTrimmedNamesAndWhetherToStore) {
  const Names stored = {"FRIENDS", "WORK"};
  auto exists = [&](const std::string& key) {
    for (const auto& s : stored)
      if (SameText(s, key)) return true;
    return false;
  };
  // storedAs is the trimmed name even when refused; for example, " friends " is refused with m175
  // but still reports "friends".
  struct Case {
    bool isNew;
    const char *oldName, *name;
    bool changed;
    const char *refusal, *storedAs;
    bool store;
  } cases[] = {
      {true, "", "", false, "m174", "", false},
      {true, "", "   ", false, "m174", "", false},
      {true, "", "FRIENDS", false, "m175", "FRIENDS", false},
      {true, "", " friends ", false, "m175", "friends", false},
      {true, "", "  TEAM ", false, "", "TEAM", true},  // new: stored even unchanged
      {true, "", "A=B", false, "msgBadEntryName", "A=B", false},
      {true, "", "[A]", false, "msgBadEntryName", "[A]", false},
      {true, "", "INDEX", false, "msgBadEntryName", "INDEX", false},
      {false, "WORK", "WORK", false, "", "WORK", false},  // nothing changed: nothing stored
      {false, "WORK", "WORK", true, "", "WORK", true},
      {false, "WORK", "FRIENDS", true, "m174", "FRIENDS", false},
      {false, "WORK", " ", true, "m174", "", false},
      {false, "work", "WORK", true, "", "WORK", true},  // its own name in another case
      {false, "WORK", "JOB ", true, "", "JOB", true},
  };
  // A fresh ListForm per row, so no field carries over from the last case; the typed name tags
  // each failure.
  for (const Case& c : cases) {
    ListForm form;
    form.isNew = c.isNew;
    form.oldName = c.oldName;
    form.name = c.name;
    form.changed = c.changed;
    const SaveDecision d = CheckListForm(form, exists);
    EXPECT_EQ(d.refusal, c.refusal) << c.name;
    EXPECT_EQ(d.name, c.storedAs) << c.name;
    EXPECT_EQ(d.store, c.store) << c.name;
  }
  // A list holds 999 members: more are refused, never stored cut.
  for (const bool isNew : {true, false}) {
    // Both a new and an edited list at 999 and 1000 members: 999 stores, 1000 is refused with
    // msgContactListTooLong and store stays false.
    for (const size_t members : {size_t{999}, size_t{1000}}) {
      ListForm form;
      form.isNew = isNew;
      form.oldName = isNew ? "" : "WORK";
      form.name = isNew ? "TEAM" : "WORK";
      form.changed = true;
      form.members = members;
      const SaveDecision d = CheckListForm(form, exists);
      EXPECT_EQ(d.refusal, members > 999 ? "msgContactListTooLong" : "") << isNew << members;
      EXPECT_EQ(d.store, members <= 999) << isNew << members;
    }
  }
}

// OfferedNames drops members whatever their case ("BOB" removes "Bob") and sorts the rest ignoring
// case, so "ann" comes before "Zed". MoveNames keeps the target sorted and leaves both vectors
// alone for a name not in the source. AcceptsDrag is true only between the two editor boxes, in
// either direction.
TEST(ContactListChecks, NamesOfferedMovedAndDragsAccepted) {
  EXPECT_EQ(OfferedNames({"Zed", "ann", "Bob", "cy"}, {"BOB", "Cy"}), (Names{"ann", "Zed"}));
  Names from = {"Ann", "Bob", "Cy"}, to = {"al", "Zed"};
  MoveNames({"Bob", "Cy"}, from, to);
  EXPECT_EQ(from, Names{"Ann"});
  EXPECT_EQ(to, (Names{"al", "Bob", "Cy", "Zed"}));
  MoveNames({"nobody"}, from, to);
  EXPECT_EQ(from, Names{"Ann"});
  struct Drag {
    const char *target, *source;
    bool accepted;
  } drags[] = {{"lbListMembers", "lbAllContacts", true},  {"lbAllContacts", "lbListMembers", true},
               {"lbListMembers", "lbListMembers", false}, {"lbAllContacts", "lbAllContacts", false},
               {"lbListMembers", "lvAddressBook", false}, {"lbAllContacts", "", false}};
  for (const Drag& d : drags) EXPECT_EQ(AcceptsDrag(d.target, d.source), d.accepted) << d.target << " " << d.source;
  EXPECT_EQ(TrimmedName(" \t A B \t"), "A B");
  // In the user's language accented names sort beside their letter, not after "Z".
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const Names offered = OfferedNames({"Zed", "\xC4nne", "Bob", "anna"}, {});  // Windows-1252
  QLocale::setDefault(saved);
  EXPECT_EQ(offered, (Names{"anna", "\xC4nne", "Bob", "Zed"}));
}

// Prepare(name, false) loads the stored members sorted ignoring case ("bob" before "Cy") and
// offers only the other contacts; Prepare("", true) offers every contact and clears the old name.
// Right after Prepare nothing counts as changed.
TEST_F(ContactListsTest, EditorFillsSortedBoxesWithoutOfferingMembers) {
  for (const char* name : {"Zed", "ann", "Bob", "Cy"}) Add(name);
  ASSERT_EQ(SaveContactList("FRIENDS", "", {"Cy", "bob"}), DBResult::Done);
  TfContactList& e = Editor();
  e.Prepare("FRIENDS", false);
  EXPECT_EQ(e.lbListMembers->Names(), (Names{"bob", "Cy"}));
  EXPECT_EQ(e.lbAllContacts->Names(), (Names{"ann", "Zed"}));
  EXPECT_EQ(platform::QStringToAnsi(e.tbOldListName->text()), "FRIENDS");
  EXPECT_FALSE(e.ContactListChanged());
  e.Prepare("", true);
  EXPECT_TRUE(e.lbListMembers->Names().empty());
  EXPECT_EQ(e.lbAllContacts->Names(), (Names{"ann", "Bob", "Cy", "Zed"}));
  EXPECT_EQ(e.tbOldListName->text(), "");
  EXPECT_EQ(e.tbContactList->maxLength(), 30);
}

TEST_F(ContactListsTest, UnchangedListIsNotStoredAndAMoveThereAndBackIsAChange) {
  Add("Ann");
  Add("Bob");
  Add("Cy");
  // Stored out of order: a save writes the box's sorted order, so the file tells.
  ASSERT_EQ(SaveContactList("FRIENDS", "", {"Bob", "Ann"}), DBResult::Done);
  TfContactList& e = Editor();
  e.Prepare("FRIENDS", false);
  // Saving unchanged accepts the dialog but returns no name, and the file keeps the stored order
  // Bob, Ann.
  e.bSaveListClick();
  EXPECT_TRUE(Accepted());
  EXPECT_EQ(e.ContactListResult(), "");
  EXPECT_EQ(GetContactListMembers("FRIENDS"), (Names{"Bob", "Ann"}));

  e.Prepare("FRIENDS", false);
  // Cy is moved across and back: the boxes end as loaded, yet ContactListChanged is true, so the
  // save rewrites the members in box order Ann, Bob.
  Select(e.lbAllContacts, {"Cy"});
  e.MoveSelected(e.lbAllContacts);
  EXPECT_EQ(e.lbListMembers->Names(), (Names{"Ann", "Bob", "Cy"}));
  EXPECT_TRUE(e.lbAllContacts->Names().empty());
  Select(e.lbListMembers, {"Cy"});
  e.MoveSelected(e.lbListMembers);
  EXPECT_EQ(e.lbListMembers->Names(), (Names{"Ann", "Bob"}));
  EXPECT_TRUE(e.ContactListChanged());
  e.bSaveListClick();
  EXPECT_EQ(e.ContactListResult(), "FRIENDS");
  EXPECT_EQ(GetContactListMembers("FRIENDS"), (Names{"Ann", "Bob"}));  // written again

  // Double click (or Enter) on a name moves the selected names across too.
  e.Prepare("FRIENDS", false);
  Select(e.lbAllContacts, {"Cy"});
  // Emitting itemActivated stands in for a double click or Enter and moves the selected Cy.
  emit e.lbAllContacts->itemActivated(e.lbAllContacts->item(0));
  EXPECT_EQ(e.lbListMembers->Names(), (Names{"Ann", "Bob", "Cy"}));
  e.bSaveListClick();
  EXPECT_EQ(GetContactListMembers("FRIENDS"), (Names{"Ann", "Bob", "Cy"}));
}

// A plain-text drop not started from the other box is refused by both boxes, so nothing moves and
// the list stays unchanged.
TEST_F(ContactListsTest, ADropFromOutsideTheEditorMovesNothing) {
  Add("Ann");
  TfContactList& e = Editor();
  e.Prepare("", true);
  QMimeData names;
  names.setText("Ann");
  for (ContactListBox* box : {e.lbListMembers, e.lbAllContacts}) {
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &names, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
  }
  EXPECT_TRUE(e.lbListMembers->Names().empty());
  EXPECT_EQ(e.lbAllContacts->Names(), Names{"Ann"});
  EXPECT_FALSE(e.ContactListChanged());
}

TEST_F(ContactListsTest, NamesAreUpperCaseTrimmedAndCheckedWithTheirBoxes) {
  Add("Ann");
  ASSERT_EQ(SaveContactList("FRIENDS", "", {}), DBResult::Done);
  ASSERT_EQ(SaveContactList("WORK", "", {}), DBResult::Done);
  TfContactList& e = Editor();
  e.Prepare("", true);
  // Typed lower case comes out upper case, the accented letter too, and the typing counts as a
  // change.
  e.tbContactList->insert(QString::fromUtf8("team ä"));  // typed in lower case, a-umlaut among them
  EXPECT_EQ(e.tbContactList->text(), QString::fromUtf8("TEAM Ä"));
  EXPECT_TRUE(e.ContactListChanged());
  struct Case {
    bool isNew;
    const char *list, *typed, *box;
  } cases[] = {{true, "", "  ", "m174"},        {true, "", "friends", "m175"},
               {true, "", "A=B", "msgBadEntryName"}, {false, "WORK", "friends", "m174"},
               {false, "WORK", "", "m174"}};
  // Each refused save shows exactly one box with the expected message under the application title
  // and leaves the dialog not accepted. A new list with an existing name gets m175, while renaming
  // to another list's name gets m174.
  for (const Case& c : cases) {
    e.Prepare(c.list, !c.isNew ? false : true);
    ui_.calls.clear();
    Save(c.typed);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText(c.box)}) << c.typed;
    EXPECT_EQ(ui_.calls[0].caption, kAppTitle);
    EXPECT_FALSE(Accepted()) << c.typed;
  }
  // A new list is stored trimmed, with no members, and named in upper case.
  e.Prepare("", true);
  ui_.calls.clear();
  // The box upper-cases the typed "  club  " and the save trims it, storing "CLUB" with no message
  // box; the record holds that name and zero members.
  Save("  club  ");
  EXPECT_TRUE(ui_.calls.empty());
  EXPECT_TRUE(Accepted());
  EXPECT_EQ(e.ContactListResult(), "CLUB");
  EXPECT_TRUE(DBKeyExists(fDB->ContactListDB, "CLUB"));
  EXPECT_EQ(GetContactListNames(), (Names{"CLUB", "FRIENDS", "WORK"}));
  TContactListInit club;
  ASSERT_EQ(DBGetRecord(fDB->ContactListDB, "CLUB", club), DBResult::Done);
  EXPECT_EQ(club.ListName, "CLUB");
  EXPECT_EQ(club.NbrMembers, 0);
  // Renamed with blanks around: stored trimmed under the new name.
  e.Prepare("WORK", false);
  // Renaming replaces WORK: the name list loses WORK and gains JOB.
  Save(" JOB ");
  EXPECT_EQ(e.ContactListResult(), "JOB");
  EXPECT_EQ(GetContactListNames(), (Names{"CLUB", "FRIENDS", "JOB"}));
}

// A list stored in lower case is shown upper-cased without counting as a change. Saving after
// adding Ann rewrites it under "FRIENDS" instead of adding a second list.
TEST_F(ContactListsTest, ALowerCaseListCanStillBeChanged) {
  Add("Ann");
  ASSERT_EQ(SaveContactList("friends", "", {}), DBResult::Done);
  TfContactList& e = Editor();
  e.Prepare("friends", false);
  EXPECT_EQ(e.tbContactList->text(), "FRIENDS");
  EXPECT_FALSE(e.ContactListChanged());
  Select(e.lbAllContacts, {"Ann"});
  e.MoveSelected(e.lbAllContacts);
  ui_.calls.clear();
  e.bSaveListClick();
  EXPECT_TRUE(ui_.calls.empty());
  EXPECT_EQ(e.ContactListResult(), "FRIENDS");
  // The same list, not a second one, stored under the name it shows.
  EXPECT_EQ(GetContactListNames(), Names{"FRIENDS"});
  EXPECT_EQ(GetContactListMembers("FRIENDS"), Names{"Ann"});
}

TEST_F(ContactListsTest, TabListsCountsAndFollowsTheEditor) {
  for (const char* name : {"Ann", "Bob"}) Add(name);
  ASSERT_EQ(SaveContactList("WORK", "", {"Ann", "Bob"}), DBResult::Done);
  ASSERT_EQ(SaveContactList("FRIENDS", "", {"Ann"}), DBResult::Done);
  Windows();
  Tab().ListContactLists();
  EXPECT_EQ(Rows(), "FRIENDS=1 WORK=2 ");
  EXPECT_EQ(platform::QStringToAnsi(Tab().sbPanel->text()), "2 entries");
  QTreeWidget* list = Tab().lvContactList;
  EXPECT_EQ(list->headerItem()->text(1), platform::AnsiToQString(PadTextRight("Members", ' ', 5)));
  TfContactList& e = Editor();
  // New: appended with its member count.
  WhileModal({[&] {
    e.tbContactList->setText("solo");
    Select(e.lbAllContacts, {"Bob"});
    e.MoveSelected(e.lbAllContacts);
    e.bSaveList->click();
  }});
  QTest::keyClick(list, Qt::Key_Insert);
  EXPECT_EQ(Rows(), "FRIENDS=1 WORK=2 SOLO=1 ");
  EXPECT_EQ(platform::QStringToAnsi(Tab().sbPanel->text()), "3 entries");
  // Edit without a change leaves the row; with one, the row follows.
  SelectRows({0});
  // Row 0 is selected, so the double click edits FRIENDS; an unchanged save leaves its count at 1.
  WhileModal({[&] { e.bSaveList->click(); }});
  Tab().lvContactListDblClick();
  EXPECT_EQ(Rows(), "FRIENDS=1 WORK=2 SOLO=1 ");
  WhileModal({[&] {
    Select(e.lbAllContacts, {"Bob"});
    e.MoveSelected(e.lbAllContacts);
    e.bSaveList->click();
  }});
  // The edit button opens FRIENDS again; adding Bob makes its row count 2.
  Tab().bEditContactListClick();
  EXPECT_EQ(Rows(), "FRIENDS=2 WORK=2 SOLO=1 ");
  // Cancel stores nothing.
  const std::string before = ListFile();
  WhileModal({[&] {
    e.tbContactList->setText("OTHER");
    e.bCancelList->click();
  }});
  Tab().bEditContactListClick();
  EXPECT_EQ(ListFile(), before);
  // Delete the first row: the new first row is selected.
  ui_.calls.clear();
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText("m001") + "FRIENDS]"});
  EXPECT_EQ(Rows(), "WORK=2 SOLO=1 ");
  EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
  EXPECT_EQ(GetContactListNames(), (Names{"SOLO", "WORK"}));
  // Several rows: one question, m188.
  SelectRows({0, 1});
  ui_.calls.clear();
  ui_.boxAnswers = {platform::kIdCancel};
  Tab().bDeleteContactListClick();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText("m188")});
  EXPECT_EQ(GetContactListNames(), (Names{"SOLO", "WORK"}));
}

// BIG already holds 999 members that are not in the address book. Adding Ann makes 1000, which is
// refused with msgContactListTooLong; the editor stays open and the file is untouched.
TEST_F(ContactListsTest, AListOfMoreThan999MembersIsRefusedAndTheEditorStaysOpen) {
  // 999 members the book no longer holds, and one it does.
  Names members;
  // The names run from M1000 to M1998 and all sort after "Ann", so Ann is first once the list is
  // stored.
  for (int i = 0; i < 999; ++i) members.push_back("M" + std::to_string(1000 + i));
  ASSERT_EQ(SaveContactList("BIG", "", members), DBResult::Done);
  Add("Ann");
  const std::string before = ListFile();
  TfContactList& e = Editor();
  e.Prepare("BIG", false);
  Select(e.lbAllContacts, {"Ann"});
  e.MoveSelected(e.lbAllContacts);
  ui_.calls.clear();
  e.setResult(0);
  e.bSaveList->click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText("msgContactListTooLong")});
  EXPECT_FALSE(Accepted());
  EXPECT_EQ(ListFile(), before);
  EXPECT_EQ(GetContactListMembers("BIG").size(), 999u);
  // Taking one out again stores the list.
  Select(e.lbListMembers, {"M1000"});
  // Removing M1000 brings the count back to 999, and the same open editor can then save.
  e.MoveSelected(e.lbListMembers);
  ui_.calls.clear();
  e.bSaveList->click();
  EXPECT_TRUE(ui_.calls.empty());
  EXPECT_TRUE(Accepted());
  const Names stored = GetContactListMembers("BIG");
  ASSERT_EQ(stored.size(), 999u);
  EXPECT_EQ(stored.front(), "Ann");
}

// While FileWritesFail is in scope, file writes fail. The Delete key's question is answered OK,
// yet both rows and both stored names remain.
TEST_F(ContactListsTest, ADeleteTheStoreCannotTakeSaysWhyAndKeepsTheRow) {
  ASSERT_EQ(SaveContactList("FRIENDS", "", {}), DBResult::Done);
  ASSERT_EQ(SaveContactList("WORK", "", {}), DBResult::Done);
  Windows();
  Tab().ListContactLists();
  SelectRows({0});
  ui_.calls.clear();
  ui_.boxAnswers = {platform::kIdOk};
  {
    testsupport::FileWritesFail full;
    QTest::keyClick(Tab().lvContactList, Qt::Key_Delete);
  }
  EXPECT_EQ(Rows(), "FRIENDS=0 WORK=0 ");
  EXPECT_EQ(GetContactListNames(), (Names{"FRIENDS", "WORK"}));
  ASSERT_EQ(BoxTexts().size(), 2u);  // the question, then why
  // The second box must start with msgEntryNotDeleted, a space and "FRIENDS: ", and carry a reason
  // after it, shown with an OK button and an error icon.
  EXPECT_EQ(BoxTexts()[1].rfind(GetMsgText("msgEntryNotDeleted") + " FRIENDS: ", 0), 0u) << BoxTexts()[1];
  EXPECT_GT(BoxTexts()[1].size(), (GetMsgText("msgEntryNotDeleted") + " FRIENDS: ").size());
  EXPECT_EQ(ui_.calls.back().flags, platform::kBoxOk | platform::kBoxIconError);
}

}  // namespace
