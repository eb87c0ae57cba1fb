// The address dialog: its checks in order, the "00" question, a full address
// book, names the store cannot take, and renames that contact lists follow.
#include <QPushButton>

#include "common/text_helpers.h"
#include "tests/ui/addressbook/address_book_fixture.h"
#include "ui/addressbook/address_book_logic.h"
#include "ui/controls/input_controls.h"

namespace {

using platform::AnsiToQString;

class AddressDetailsTest : public AddressBookFixture {
 protected:
  // Fills the dialog as the user would and presses OK (no modal loop).
  void Submit(int mode, const std::string& oldName, const std::string& name, const std::string& number) {
    TfAddressDetails& d = AddressDialog();
    // The mode is 0 for a new entry and 1 for an edit. The number passed is empty because the
    // field below overwrites it.
    d.Prepare(oldName, "", mode);
    // The result is reset to 0 first, so Accepted() reflects only this OK press and not an earlier
    // accepted one.
    d.setResult(0);
    d.tbName->setText(AnsiToQString(name));
    d.tbNumber->setText(AnsiToQString(number));
    d.bOKClick();
  }
  bool Accepted() { return AddressDialog().result() == QDialog::Accepted; }
};

TEST(AddressFormChecks, FirstFailingCheckInOrder) {
  const std::vector<std::string> stored = {"Ann", "Bob"};
  // Checks existence against the two stored names without regard to letter case, so "ANN" matches
  // "Ann".
  auto exists = [&](const std::string& key) {
    for (const auto& s : stored)
      if (SameText(s, key)) return true;
    return false;
  };
  // key is the message key of the first failing check, or empty when the form passes.
  struct Case {
    bool isNew;
    const char *oldName, *name, *number;
    bool doubleZeroAccepted;
    const char* key;
  } cases[] = {
      {true, "", "", "", false, "m005"},
      {true, "", "", "123", false, "m005"},
      {true, "", "[x]", "", false, "msgBadEntryName"},  // before the number
      {true, "", "a=b", "1", false, "msgBadEntryName"},
      {true, "", ";x", "1", false, "msgBadEntryName"},
      {true, "", "Index", "1", false, "msgBadEntryName"},
      {true, "", "defaults", "1", false, "msgBadEntryName"},
      {true, "", " Cy", "1", false, "msgBadEntryName"},
      {true, "", "Cy ", "1", false, "msgBadEntryName"},
      {true, "", "C\ty", "1", false, "msgBadEntryName"},
      {true, "", "Cy", "", false, "m006"},
      {true, "", "Cy", "0049 1", false, "m066"},
      {true, "", "Cy", "0049 1", true, ""},
      {true, "", "Cy", "+49 1", false, ""},
      {true, "", "Cy", "0", false, ""},
      {true, "", "Cy", "abc", false, "msgBadRecipientNumber"},
      {true, "", "Cy", "00abc", false, "msgBadRecipientNumber"},  // before the question
      {true, "", "Cy", "123456789012345678901", false, "msgBadRecipientNumber"},  // 21 digits: never cut
      {true, "", "Cy", "+49 (0) 170 1234 5678", false, ""},  // stored cleaned
      {true, "", "ANN", "1", false, "m012"},
      {true, "", "ANN", "0049", false, "m066"},  // the question comes before the name
      {false, "Ann", "Ann", "1", false, ""},
      {false, "Ann", "ann", "1", false, "m012"},  // letter case only
      {false, "Ann", "bob", "1", false, "m012"},
      {false, "Ann", "Anna", "1", false, ""},
      {false, "Ann", "Anna", "", false, "m006"},
  };
  // The cases fix the order of checks: a missing name, a bad name, a missing number, a bad number,
  // the "00" question, and only then a duplicate name.
  for (const Case& c : cases) {
    // An edit may keep its own name, but changing only the letter case is refused with m012, like
    // any other existing name.
    addressbook::AddressForm form;
    form.isNew = c.isNew;
    form.oldName = c.oldName;
    form.name = c.name;
    form.number = c.number;
    EXPECT_EQ(addressbook::CheckAddressForm(form, c.doubleZeroAccepted, exists), c.key)
        << c.name << " / " << c.number;
  }
}

TEST_F(AddressDetailsTest, RefusedInputKeepsTheDialogOpenWithItsBox) {
  Add("Ann", "+44 1");
  struct Case {
    int mode;
    const char *oldName, *name, *number;
    std::vector<int> answers;
    std::vector<std::string> boxes;  // message keys
    bool stored;
    const char* book;
  } cases[] = {
      {0, "", "", "1", {}, {"m005"}, false, "Ann=+44 1 "},
      {0, "", "Bob", "", {}, {"m006"}, false, "Ann=+44 1 "},
      {0, "", "B=b", "1", {}, {"msgBadEntryName"}, false, "Ann=+44 1 "},
      {0, "", "ann", "1", {}, {"m012"}, false, "Ann=+44 1 "},
      {0, "", "Bob", "0044 2", {platform::kIdNo}, {"m066"}, false, "Ann=+44 1 "},
      {0, "", "Bob", "0044 2", {platform::kIdYes}, {"m066"}, true, "Ann=+44 1 Bob=0044 2 "},
      {1, "Ann", "ANN", "9", {}, {"m012"}, false, "Ann=+44 1 "},
      {1, "Ann", "Ann", "+44 9", {}, {}, true, "Ann=+44 9 "},
      {1, "Ann", "Anna", "+44 9", {}, {}, true, "Anna=+44 9 "},
      // The one-line field refuses a tab as it comes: the number stays empty.
      {0, "", "Tab", "+44\t9", {}, {"m006"}, false, "Ann=+44 1 "},
      {0, "", "Bob", "abc", {}, {"msgBadRecipientNumber"}, false, "Ann=+44 1 "},
      {0, "", "Bob", "777777777777777777777777", {}, {"msgBadRecipientNumber"}, false, "Ann=+44 1 "},
      {0, "", "Long", "+49 (0) 170 1234 5678", {}, {}, true, "Ann=+44 1 Long=+4917012345678 "},
  };
  // The last case shows the cleaning: "+49 (0) 170 1234 5678" is stored as "+4917012345678",
  // without the spaces and the bracketed 0.
  for (const Case& c : cases) {
    // Each case starts from a book holding only Ann, so an earlier case leaves nothing behind.
    ASSERT_EQ(ReplaceAddressBook({TAddressBook{"Ann", "+44 1"}}), DBResult::Done);
    ui_.calls.clear();
    // The answers are queued for questions; cases without the "00" question queue none.
    ui_.boxAnswers = c.answers;
    Submit(c.mode, c.oldName, c.name, c.number);
    std::vector<std::string> expected;
    for (const std::string& key : c.boxes) expected.push_back(GetMsgText(key));
    EXPECT_EQ(BoxTexts(), expected) << c.name;
    // The dialog is accepted only when the entry is stored. Every refusal, including No to the
    // "00" question, keeps it open.
    EXPECT_EQ(Accepted(), c.stored) << c.name;
    // AddressDetailsResult holds the entered name only when the entry was stored, and is empty
    // otherwise.
    EXPECT_EQ(AddressDialog().AddressDetailsResult(), c.stored ? c.name : "") << c.name;
    EXPECT_EQ(Book(), c.book) << c.name;
  }
}

TEST_F(AddressDetailsTest, TheQuestionAboutZeroZeroIsAWarningWithYesAndNo) {
  ui_.boxAnswers = {platform::kIdNo};
  Submit(0, "", "Bob", "0049");
  ASSERT_EQ(BoxFlags().size(), 1u);
  EXPECT_EQ(BoxFlags()[0], platform::kBoxYesNo | platform::kBoxIconWarning);
  EXPECT_EQ(ui_.calls[0].caption, kAppTitle);
}

TEST_F(AddressDetailsTest, AFullAddressBookKeepsTheDialogOpenAndReportsNoName) {
  std::vector<TAddressBook> full;
  // 999 entries fill the book, so one more new name is refused with msgAddressBookFull.
  for (int i = 0; i < 999; ++i) full.push_back({"n" + std::to_string(i), std::to_string(i)});
  ASSERT_EQ(ReplaceAddressBook(full), DBResult::Done);
  Submit(0, "", "One more", "1");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{GetMsgText("msgAddressBookFull")});
  EXPECT_FALSE(Accepted());
  EXPECT_EQ(AddressDialog().AddressDetailsResult(), "");
  EXPECT_FALSE(DBKeyExists(fDB->DBAddressBook, "One more"));
  // A change of an entry still goes in.
  Submit(1, "n5", "n5", "55");
  EXPECT_TRUE(Accepted());
  EXPECT_EQ(AddressDialog().AddressDetailsResult(), "n5");
}

TEST_F(AddressDetailsTest, ARenameAsksNamingTheListsAndCarriesTheNewNameIntoThem) {
  Add("Ann", "1");
  Add("Bob", "2");
  // FRIENDS holds "bob" in lower case and SOLO lacks Bob, so only FRIENDS and WORK are named and
  // changed.
  ASSERT_EQ(SaveContactList("FRIENDS", "", {"Ann", "bob"}), DBResult::Done);
  ASSERT_EQ(SaveContactList("WORK", "", {"Bob"}), DBResult::Done);
  ASSERT_EQ(SaveContactList("SOLO", "", {"Ann"}), DBResult::Done);
  // Cancel: nothing is stored, the dialog stays open without another box.
  ui_.boxAnswers = {platform::kIdCancel};
  Submit(1, "Bob", "Robert", "2");
  // There is only one box, because Cancel at the rename question returns without a further
  // message.
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], GetMsgText("msgRenameListMember") + " FRIENDS, WORK");
  EXPECT_EQ(ui_.calls[0].flags, platform::kBoxOkCancel | platform::kBoxIconWarning);
  EXPECT_FALSE(Accepted());
  EXPECT_EQ(Book(), "Ann=1 Bob=2 ");
  EXPECT_EQ(GetContactListMembers("WORK"), std::vector<std::string>{"Bob"});
  // OK: the entry and both lists follow.
  ui_.calls.clear();
  ui_.boxAnswers = {platform::kIdOk};
  Submit(1, "Bob", "Robert", "2");
  EXPECT_TRUE(Accepted());
  EXPECT_EQ(Book(), "Ann=1 Robert=2 ");
  // "bob" in FRIENDS becomes "Robert" as the new name is written, not in the old lower case.
  EXPECT_EQ(GetContactListMembers("FRIENDS"), (std::vector<std::string>{"Ann", "Robert"}));
  EXPECT_EQ(GetContactListMembers("WORK"), std::vector<std::string>{"Robert"});
  EXPECT_EQ(GetContactListMembers("SOLO"), std::vector<std::string>{"Ann"});
  // A number changed under the same name asks nothing.
  ui_.calls.clear();
  Submit(1, "Ann", "Ann", "11");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(Accepted());
}

TEST_F(AddressDetailsTest, CaptionsByModeBoxesLimitedAndTranslated) {
  TfAddressDetails& d = AddressDialog();
  // The dialog opens through ShowAddressDetails below in mode 0. Its state is checked inside the
  // modal loop before Cancel closes it.
  WhileModal({[&] {
    EXPECT_EQ(platform::QStringToAnsi(d.windowTitle()), "New entry");
    // HelpTopic points at the address-book topic while the dialog is shown.
    EXPECT_EQ(HelpTopic, "idh_address_book");
    EXPECT_EQ(d.focusWidget(), d.tbName);
    d.bCancel->click();
  }});
  d.ShowAddressDetails("", "", 0);
  EXPECT_EQ(d.AddressDetailsResult(), "");
  EXPECT_EQ(d.tbName->maxLength(), 30);
  EXPECT_EQ(d.tbNumber->maxLength(), 32767);  // a pasted number arrives whole for the check
  // The old-name field is hidden in new mode; Prepare still fills it in edit mode, as checked
  // below.
  EXPECT_FALSE(d.tbOldName->isVisibleTo(&d));
  d.Prepare("Ann", "+44 1", 1);
  EXPECT_EQ(platform::QStringToAnsi(d.windowTitle()), "Edit entry");
  EXPECT_EQ(platform::QStringToAnsi(d.tbOldName->text()), "Ann");
  EXPECT_EQ(platform::QStringToAnsi(d.tbNumber->text()), "+44 1");
  EXPECT_EQ(d.tbName->accessibleName(), "Name");
  EXPECT_EQ(d.tbNumber->accessibleName(), "Number");
}

}  // namespace
