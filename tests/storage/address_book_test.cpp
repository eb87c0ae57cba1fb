// The address book as a whole: its text file is checked completely before
// anything is stored, replaces the book in one write, and a renamed or
// deleted entry is carried into the contact lists that name it.
#include <gtest/gtest.h>

#include "storage/address_book.h"
#include "storage/message_store.h"
#include "tests/storage/storage_fixture.h"

namespace {

// Fixture whose helpers work on the address book that StorageTest opens as fDB->DBAddressBook.
class AddressBookTest : public StorageTest {
 protected:
  // Adds one entry straight through the record layer. The ASSERT inside this void helper ends only
  // the helper, so a refused add still lets the calling test run on.
  void Add(const std::string& name, const std::string& number) {
    TAddressBook e;
    e.Name = name;
    e.Number = number;
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, e), DBResult::Done);
  }
  // Flattens entries to "Name=Number " with a trailing space, in the order given. One string
  // comparison then checks both content and order, which is why every expected string in this file
  // ends with a space.
  static std::string Names(const std::vector<TAddressBook>& entries) {
    std::string text;
    for (const auto& e : entries) text += e.Name + "=" + e.Number + " ";
    return text;
  }
};

TEST_F(AddressBookTest, ReadingTheTextFile) {
  // Each case holds the raw file bytes, the entries expected as Names() would flatten them, and
  // the problems as "line:key" with 1-based lines. The cases show that a name is cut to 30
  // characters. A number of up to 20 digits is kept. A longer one is kept only if removing its
  // spaces and parentheses, the digits inside them included, leaves something that fits: "+49 (0)
  // 170 1234 5678" becomes the 14 characters "+4917012345678".
  struct Case {
    const char* what;
    std::string bytes;
    std::string entries;
    std::vector<std::string> problems;  // "line:key"
  } cases[] = {
      {"good file", "Ann;+441\r\nBob;002\r\n", "Ann=+441 Bob=002 ", {}},
      {"no ; gives both", "12345\n", "12345=12345 ", {}},
      {"the name cut to its field", std::string(35, 'n') + ";" + std::string(20, '9') + "\n",
       std::string(30, 'n') + "=" + std::string(20, '9') + " ", {}},
      // The numbers every path refuses, never cut: 25 digits, letters, a
      // second ";", a name without a number.
      {"numbers refused", std::string("a;") + std::string(25, '9') + "\nb;abc\nc;b;1\nBob\n", "",
       {"1:msgImportBadNumber", "2:msgImportBadNumber", "3:msgImportBadNumber", "4:msgImportBadNumber"}},
      {"written longer than the field, kept cleaned", "Ann;+49 (0) 170 1234 5678\n", "Ann=+4917012345678 ", {}},
      {"CR only", "Ann;1\rBob;2\r", "Ann=1 Bob=2 ", {}},
      {"blank lines skipped", "\r\nAnn;1\r\n  \r\n\r\nBob;2", "Ann=1 Bob=2 ", {}},
      {"repeated in another case", "Ann;1\nANN;2\n", "Ann=1 ", {"2:msgImportNameRepeated"}},
      {"bad names", ";1\n[x];2\nIndex;3\n Ann;4\n", "", {"1:msgImportBadName", "2:msgImportBadName",
                                                       "3:msgImportBadName", "4:msgImportBadName"}},
  };
  // Every case parses its bytes on its own; the streamed c.what names the failing case in the
  // output.
  for (const Case& c : cases) {
    const AddressFileRead read = ReadAddressBookText(c.bytes);
    EXPECT_EQ(Names(read.entries), c.entries) << c.what;
    std::vector<std::string> problems;
    // Turns each problem into the same "line:key" text the table uses, so the whole list is
    // compared in one go.
    for (const auto& p : read.problems) problems.push_back(std::to_string(p.line) + ":" + p.key);
    EXPECT_EQ(problems, c.problems) << c.what;
  }
  // 1000 well-formed lines give exactly one problem, keyed msgImportTooMany, and no per-line
  // problems.
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "n" + std::to_string(i) + ";" + std::to_string(i) + "\r\n";
  const AddressFileRead read = ReadAddressBookText(many);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0].key, "msgImportTooMany");
}

// The entries are added out of alphabetical order, so the equal texts prove that export and import
// keep file order rather than sorting. "+49 1" comes back with its space, so a number that fits
// its field is kept as written.
TEST_F(AddressBookTest, ExportThenImportGivesTheSameBookInOrder) {
  Add("Zed", "+49 1");
  Add("Ann", "0044 2");
  Add("Mia", "3");
  const std::string text = AddressBookText(ReadAddressBook());
  EXPECT_EQ(text, "Zed;+49 1\r\nAnn;0044 2\r\nMia;3\r\n");
  const AddressFileRead read = ReadAddressBookText(text);
  ASSERT_TRUE(read.problems.empty());
  // The parsed entries replace the whole book; exporting again must give the very same bytes.
  ASSERT_EQ(ReplaceAddressBook(read.entries), DBResult::Done);
  EXPECT_EQ(AddressBookText(ReadAddressBook()), text);
}

// "New" and "new" differ only in letter case, so the store refuses the second. The file bytes must
// then be unchanged, which shows the old book is not half replaced.
TEST_F(AddressBookTest, ReplaceIsOneWriteAndARefusedBookLeavesTheOldOne) {
  Add("Old", "1");
  std::vector<TAddressBook> fresh(2);
  fresh[0].Name = "New";
  fresh[0].Number = "2";
  fresh[1].Name = "new";  // the store refuses the second: nothing changes
  fresh[1].Number = "3";
  const std::string before = Bytes(kAddressFile);
  EXPECT_NE(ReplaceAddressBook(fresh), DBResult::Done);
  EXPECT_EQ(Bytes(kAddressFile), before);
  // With the clash removed, the same replace succeeds and "Old" is gone.
  fresh.pop_back();
  EXPECT_EQ(ReplaceAddressBook(fresh), DBResult::Done);
  EXPECT_EQ(Names(ReadAddressBook()), "New=2 ");
}

// Member matching ignores case: "BOB" finds both lists, and a rename returns how many lists
// changed. A rename keeps the member's place ("bob" becomes "Robert" at the front of WORK).
// Renaming to "" removes the member, which leaves SOLO as an empty list.
TEST_F(AddressBookTest, ListsFollowARenameAndLoseADeletedMember) {
  ASSERT_EQ(SaveContactList("FRIENDS", "", {"Ann", "Bob"}), DBResult::Done);
  ASSERT_EQ(SaveContactList("WORK", "", {"bob", "Cy"}), DBResult::Done);
  ASSERT_EQ(SaveContactList("SOLO", "", {"Cy"}), DBResult::Done);
  EXPECT_EQ(ContactListsNaming("BOB"), (std::vector<std::string>{"FRIENDS", "WORK"}));
  EXPECT_EQ(RenameContactListMember("Bob", "Robert"), 2);
  EXPECT_EQ(GetContactListMembers("FRIENDS"), (std::vector<std::string>{"Ann", "Robert"}));
  EXPECT_EQ(GetContactListMembers("WORK"), (std::vector<std::string>{"Robert", "Cy"}));
  // "Cy" is in WORK and SOLO, so 2 lists change.
  EXPECT_EQ(RenameContactListMember("Cy", ""), 2);
  EXPECT_EQ(GetContactListMembers("WORK"), (std::vector<std::string>{"Robert"}));
  EXPECT_TRUE(GetContactListMembers("SOLO").empty());
}

}  // namespace
