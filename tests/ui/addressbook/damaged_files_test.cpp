// Damaged address-book and contact-list files: each tab lists what a send
// then uses, read by the record functions' rule, name for name.
#include <QPushButton>
#include <QTreeWidget>

#include "engine/queue/outbox_store.h"
#include "storage/message_store.h"
#include "tests/ui/addressbook/address_book_fixture.h"
#include "ui/addressbook/address_details_form.h"
#include "ui/contacts/contact_lists_tab.h"
#include "ui/controls/input_controls.h"

namespace {

// Each helper renders a list as "name=value " pairs in row order, so one string comparison checks
// a whole tab. RowsOf takes what the tab shows; the two send helpers take, for the same row keys,
// what the outbox and member lookups resolve. When the two strings are equal, the tab and a send
// agree name for name.
class DamagedFilesTest : public AddressBookFixture {
 protected:
  // Each row as "name=column1 ", in list order.
  static std::string RowsOf(QTreeWidget* list) {
    std::string text;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      text += RowText(list->topLevelItem(i), 0) + "=" + RowText(list->topLevelItem(i), 1) + " ";
    return text;
  }
  // What a send to each listed name uses, in the same form.
  static std::string NumbersSendsUse(QTreeWidget* list) {
    std::string text;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      // The row key is used, not the shown column, so the lookup goes by the name the row stands
      // for.
      const std::string name = RowKey(list->topLevelItem(i));
      std::string number, error;
      // A name that AddressNumber cannot resolve yields "(not found)", which never matches a
      // number column. So a listed row that no send can reach makes this string differ from
      // RowsOf.
      text += name + "=" + (outbox_store::AddressNumber(name, number, error) ? number : "(not found)") + " ";
    }
    return text;
  }
  // Counts the members a send to each listed contact list would use. Column 1 of a contact-list
  // row is expected to hold that same count.
  static std::string MembersSendsUse(QTreeWidget* list) {
    std::string text;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const std::string name = RowKey(list->topLevelItem(i));
      // The size is the number of members GetContactListMembers returns, so empty or missing
      // member slots are not counted.
      text += name + "=" + std::to_string(GetContactListMembers(name).size()) + " ";
    }
    return text;
  }
};

// Each case writes a damaged file, relists the tab and checks three things: the rows, what a send
// resolves for every row, and the names that neither a row nor a send may find. In the index, "#"
// marks a record. "Zed=x" is not one, so its section stays unread, like the Ghost section that no
// index line names.
TEST_F(DamagedFilesTest, TheAddressBookListsWhatASendUses) {
  struct Case {
    const char* what;
    std::string file;
    std::string rows;
    std::vector<std::string> unknown;  // names a send does not find, and no row shows
  } cases[] = {
      {"a repeated entry: the first wins",
       "[Index]\r\nAnna=#\r\n[Defaults]\r\n_Entries=1\r\n[Anna]\r\nNumber=+111\r\nNumber=+222\r\n", "Anna=+111 ", {}},
      {"an entry name in another letter case",
       "[Index]\r\nAnna=#\r\n[Defaults]\r\n_Entries=1\r\n[Anna]\r\nnumber=+333\r\n", "Anna=+333 ", {}},
      {"a section no index line names, an index line not marked as a record",
       "[Index]\r\nAnna=#\r\nZed=x\r\n[Defaults]\r\n_Entries=2\r\n[Anna]\r\nNumber=+1\r\n[Ghost]\r\nNumber=+9\r\n"
       "[Zed]\r\nNumber=+8\r\n",
       "Anna=+1 ", {"Ghost", "Zed"}},
      {"two keys that differ only in letter case are one entry",
       "[Index]\r\nBob=#\r\nbob=#\r\n[Defaults]\r\n_Entries=2\r\n[Bob]\r\nNumber=+2\r\n[bob]\r\nNumber=+22\r\n",
       "Bob=+2 ", {}},
      {"no count line",
       "[Index]\r\nAnna=#\r\n[Anna]\r\nNumber=+1\r\n", "Anna=+1 ", {}},
      {"a number longer than its field is read whole, never cut to another",
       "[Index]\r\nAnna=#\r\n[Defaults]\r\n_Entries=1\r\n[Anna]\r\nNumber=+49 151 2345 6789 0123\r\n",
       "Anna=+49 151 2345 6789 0123 ", {}},
      {"sections in another letter case, a header with blanks",
       "[index]\r\nAnna=#\r\n[DEFAULTS]\r\n_Entries=1\r\n[ANNA]\r\n Number = +5\r\n", "Anna=+5 ", {}},
  };
  // The windows are built once; each case only replaces the file and relists.
  Windows();
  for (const Case& c : cases) {
    // Each case starts from its own whole file, so no case sees what an earlier one wrote.
    ASSERT_TRUE(platform::ReplaceFileAtomically(dir_->File(kAddressFile), c.file));
    Tab().ListAddressBook();
    QTreeWidget* list = Tab().lvAddressBook;
    EXPECT_EQ(RowsOf(list), c.rows) << c.what;
    // Compared against the same expected rows, so the send path must agree with the tab entry for
    // entry.
    EXPECT_EQ(NumbersSendsUse(list), c.rows) << c.what;
    // These names appear in no row, so they are checked directly: the lookup must fail for each.
    for (const std::string& name : c.unknown) {
      std::string number, error;
      EXPECT_FALSE(outbox_store::AddressNumber(name, number, error)) << c.what << ": " << name;
    }
  }
}

// "Bob" and "bob" both index as records, but they count as one entry. Editing it must change the
// number every spelling resolves to, and the change must survive a reread of the file.
TEST_F(DamagedFilesTest, AnEntryWhoseKeyAnotherSpellingRepeatsIsEditedAsOne) {
  ASSERT_TRUE(platform::ReplaceFileAtomically(
      dir_->File(kAddressFile),
      "[Index]\r\nBob=#\r\nbob=#\r\n[Defaults]\r\n_Entries=2\r\n[Bob]\r\nNumber=+2\r\n[bob]\r\nNumber=+22\r\n"));
  Windows();
  Tab().ListAddressBook();
  // One row only, since the two spellings are one entry.
  ASSERT_EQ(Tab().lvAddressBook->topLevelItemCount(), 1);
  // The edit works on the selected row, so the selection must be set before the button is clicked.
  Tab().lvAddressBook->topLevelItem(0)->setSelected(true);
  TfAddressDetails& dialog = AddressDialog();
  // The steps are only queued here. They run inside the modal loop that the click on bEditAddress
  // opens, so they must be queued before that click.
  WhileModal({[&] {
    dialog.tbNumber->setText("+3");
    dialog.bOK->click();
  }});
  Tab().bEditAddress->click();
  EXPECT_EQ(RowsOf(Tab().lvAddressBook), "Bob=+3 ");
  EXPECT_EQ(NumbersSendsUse(Tab().lvAddressBook), "Bob=+3 ");
  std::string number, error;
  // The lowercase spelling must resolve to the edited number, not to the "+22" from the second
  // section.
  ASSERT_TRUE(outbox_store::AddressNumber("bob", number, error));
  EXPECT_EQ(number, "+3");
  // And so after a new start, which reads the file afresh.
  platform::FlushProfileCache();
  // Both the profile cache and the database copy are flushed, so the next listing reads the file
  // from disk.
  DBFlush(fDB->DBAddressBook);
  Tab().ListAddressBook();
  EXPECT_EQ(RowsOf(Tab().lvAddressBook), "Bob=+3 ");
}

// What the tab shows is what is deleted and what counts toward the limit:
// a key written twice in two letter cases goes as one entry, for good; an
// index line not marked as an entry takes no room and stays.
TEST_F(DamagedFilesTest, WhatTheTabShowsIsWhatIsDeletedAndCounted) {
  // The index order is Bob, bob, Zed, Ann. The first two are one entry, and Zed is not marked "#".
  // So two entries are expected, though _Entries says 3.
  ASSERT_TRUE(platform::ReplaceFileAtomically(
      dir_->File(kAddressFile), "[Index]\r\nBob=#\r\nbob=#\r\nZed=x\r\nAnn=#\r\n[Defaults]\r\n_Entries=3\r\n"
                                "[Bob]\r\nNumber=+2\r\n[Zed]\r\nNumber=+8\r\n[Ann]\r\nNumber=+1\r\n"));
  Windows();
  Tab().ListAddressBook();
  // Ann comes before Bob here even though the index names Bob first.
  ASSERT_EQ(RowsOf(Tab().lvAddressBook), "Ann=+1 Bob=+2 ");
  // Row 1 is Bob, given the order asserted just above.
  SelectRows({1});
  // This answers OK to the confirmation box that the delete raises.
  ui_.boxAnswers = {platform::kIdOk};
  Tab().bDeleteAddress->click();
  EXPECT_EQ(RowsOf(Tab().lvAddressBook), "Ann=+1 ");
  // This checks that the lowercase spelling is gone from the file, not only the shown one.
  EXPECT_EQ(BookFile().find("bob"), std::string::npos) << BookFile();
  // The unmarked index line is left as it was.
  EXPECT_NE(BookFile().find("Zed=x"), std::string::npos) << BookFile();
  // A new start reads the file afresh: Bob stays gone.
  platform::FlushProfileCache();
  DBFlush(fDB->DBAddressBook);
  Tab().ListAddressBook();
  EXPECT_EQ(RowsOf(Tab().lvAddressBook), "Ann=+1 ");
  std::string number, error;
  EXPECT_FALSE(outbox_store::AddressNumber("bob", number, error));

  // 998 entries listed and a line that is none: the dialog stores the 999th.
  std::string file = "[Index]\r\nZed=x\r\n";
  // Index lines n0 to n997 make 998 records, after the unmarked "Zed=x". The count line claims
  // 999.
  for (int i = 0; i < 998; ++i) file += "n" + std::to_string(i) + "=#\r\n";
  file += "[Defaults]\r\n_Entries=999\r\n";
  for (int i = 0; i < 998; ++i) file += "[n" + std::to_string(i) + "]\r\nNumber=+" + std::to_string(i) + "\r\n";
  ASSERT_TRUE(platform::ReplaceFileAtomically(dir_->File(kAddressFile), file));
  Tab().ListAddressBook();
  // 998 are shown, not the 999 that _Entries claims.
  EXPECT_EQ(CountShown(), "998 entries");
  TfAddressDetails& dialog = AddressDialog();
  // The calls are cleared, so BoxTexts below holds only boxes raised by this add.
  ui_.calls.clear();
  WhileModal({[&] {
                dialog.tbName->setText("Cy");
                dialog.tbNumber->setText("+3");
                dialog.bOK->click();
              },
              [&] {
                // If OK did not close the dialog (for example, on a refusal box), this step
                // cancels it, so the modal loop ends and the test goes on.
                if (dialog.isVisible()) dialog.bCancel->click();
              }});
  Tab().bNewAddress->click();
  // front() is only streamed when the expectation fails, and then the list is not empty.
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  // The unmarked line took no room, so a 999th entry fits and the count reaches 999.
  EXPECT_EQ(CountShown(), "999 entries");
  ASSERT_TRUE(outbox_store::AddressNumber("Cy", number, error));
  EXPECT_EQ(number, "+3");
}

// A name longer than a name holds (a hand-edited file) reaches no send and
// cannot be listed: the status bar names it, and an import names it in its
// question before it deletes it with the rest of the book.
TEST_F(DamagedFilesTest, AnEntryTooLongToListIsNamedBeforeAnImportDeletesIt) {
  // This is longer than the 30 characters that import cuts names to.
  const std::string longName = "Dr. Maximilian Alexander Weber-Schmidt";  // 38 characters
  ASSERT_TRUE(platform::ReplaceFileAtomically(
      dir_->File(kAddressFile), "[Index]\r\nAnn=#\r\n" + longName + "=#\r\n[Defaults]\r\n_Entries=2\r\n"
                                "[Ann]\r\nNumber=+1\r\n[" + longName + "]\r\nNumber=+2\r\n"));
  Windows();
  Tab().ListAddressBook();
  // Only Ann is listed; the long entry has no row.
  EXPECT_EQ(RowsOf(Tab().lvAddressBook), "Ann=+1 ");
  // The status bar names the entry it could not list.
  EXPECT_NE(CountShown().find(longName), std::string::npos) << CountShown();
  // The count text starts with the one entry that is listed.
  EXPECT_EQ(CountShown().rfind("1 entries", 0), 0u) << CountShown();

  // A one-line import file, reused by both cases.
  dir_->Write("import.csv", "Cy;+3\r\n");
  struct Case {
    int answer;
    std::string rows;
    bool kept;
  } cases[] = {{platform::kIdCancel, "Ann=+1 ", true}, {platform::kIdOk, "Cy=+3 ", false}};
  for (const Case& c : cases) {
    ui_.calls.clear();
    // The first answer goes to the import question, the second to the outcome box.
    ui_.boxAnswers = {c.answer, platform::kIdOk};
    ui_.fileAnswers = {dir_->File("import.csv")};
    Tab().RunImportExport(addressbook::kImportFile);
    ASSERT_FALSE(BoxTexts().empty());
    // The question starts with the usual m071 text and then adds the entry it will delete.
    EXPECT_EQ(BoxTexts()[0].rfind(GetMsgText("m071"), 0), 0u) << BoxTexts()[0];
    EXPECT_NE(BoxTexts()[0].find(longName), std::string::npos) << BoxTexts()[0];
    EXPECT_EQ(RowsOf(Tab().lvAddressBook), c.rows);
    // After Cancel the long entry stays in the file. After OK it is gone with the rest of the old
    // book.
    EXPECT_EQ(BookFile().find(longName) != std::string::npos, c.kept) << BookFile();
  }
  // Once the long entry is deleted, the count text names nothing extra.
  EXPECT_EQ(CountShown(), "1 entries");
}

// Cases like those for the address book, on the contact-list file: the first count wins, keys
// match in any letter case, a missing member slot is not counted, and unindexed sections are
// ignored. Each shown member count must equal what a send would use.
TEST_F(DamagedFilesTest, TheContactListTabCountsTheMembersASendUses) {
  struct Case {
    const char* what;
    std::string file;
    std::string rows;
  } cases[] = {
      {"a repeated count: the first wins",
       "[Index]\r\nTEAM=#\r\n[Defaults]\r\n_Entries=1\r\n[TEAM]\r\nNbrMembers=1\r\nMember[0]=Ann\r\nNbrMembers=0\r\n",
       "TEAM=1 "},
      {"entry names in another letter case",
       "[Index]\r\nTEAM=#\r\n[Defaults]\r\n_Entries=1\r\n[TEAM]\r\nnbrmembers=2\r\nmember[0]=Ann\r\nMEMBER[1]=Bob\r\n",
       "TEAM=2 "},
      {"an empty member within the count",
       "[Index]\r\nTEAM=#\r\n[Defaults]\r\n_Entries=1\r\n[TEAM]\r\nNbrMembers=3\r\nMember[0]=Ann\r\nMember[2]=Cy\r\n",
       "TEAM=2 "},
      {"a section no index line names",
       "[Index]\r\nTEAM=#\r\n[Defaults]\r\n_Entries=1\r\n[TEAM]\r\nNbrMembers=1\r\nMember[0]=Ann\r\n[GHOST]\r\n"
       "NbrMembers=1\r\nMember[0]=Bob\r\n",
       "TEAM=1 "},
      {"no count line", "[Index]\r\nTEAM=#\r\n[TEAM]\r\nNbrMembers=1\r\nMember[0]=Ann\r\n", "TEAM=1 "},
  };
  Windows();
  // The contact lists live on a separate tab.
  ContactListsTab& tab = Family().ContactLists();
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::ReplaceFileAtomically(dir_->File(kContactListFile), c.file));
    tab.ListContactLists();
    EXPECT_EQ(RowsOf(tab.lvContactList), c.rows) << c.what;
    // Each row's member count must match the members that GetContactListMembers returns for it.
    EXPECT_EQ(MembersSendsUse(tab.lvContactList), c.rows) << c.what;
  }
  // A section that no index line names gives a send no members.
  EXPECT_TRUE(GetContactListMembers("GHOST").empty());
}

}  // namespace
