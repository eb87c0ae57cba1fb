// The list operations the configuration window's four lists share.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include "ui/config/list_operations.h"

namespace {

// Gathers one column's texts from the top row down, as RowText gives them.
std::vector<std::string> Column(const QTreeWidget& list, int column) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) texts.push_back(RowText(list.topLevelItem(i), column));
  return texts;
}

// The second call has fewer captions than the first; the column count stays 4 and the surplus
// column is blanked.
TEST(ListColumns, CaptionsWidthsAndSurplusColumns) {
  QTreeWidget list;
  SetListColumns(&list, {"Name      ", "Number", "x", "y"});
  SetListColumns(&list, {"Name   ", "No", ""});
  ASSERT_EQ(list.columnCount(), 4);
  EXPECT_EQ(list.headerItem()->text(0), "Name   ");
  // Widths come at 8 per caption character, trailing spaces included: "Name   " has 7 characters,
  // so 56, and "No" has 2, so 16.
  EXPECT_EQ(list.columnWidth(0), 56);
  EXPECT_EQ(list.columnWidth(1), 16);
  // The last caption is empty, so its column has width 0.
  EXPECT_EQ(list.columnWidth(2), 0);  // the last caption's column
  EXPECT_EQ(list.headerItem()->text(3), "");
  EXPECT_EQ(list.columnWidth(3), 0);
}

TEST(ListRows, RowsCarryTheirRecordKey) {
  QTreeWidget list;
  SetListColumns(&list, {"a", "b", ""});
  // Bytes above 0x7F in both text and key come back unchanged.
  QTreeWidgetItem* row = AddListRow(&list, {"Caption", "Sub \xE9"}, "Key\xE9");
  EXPECT_EQ(RowText(row, 0), "Caption");
  EXPECT_EQ(RowText(row, 1), "Sub \xE9");
  EXPECT_EQ(RowKey(row), "Key\xE9");
  SetListRow(row, {"Shown name", "x"}, "other key");
  EXPECT_EQ(RowKey(row), "other key");
  // A null row gives an empty key.
  EXPECT_EQ(RowKey(nullptr), "");
}

// The result is the sign of the comparison of the upper-cased codes times sortValue: "b" against
// "a" with -2 gives -1, and equal texts give 0 with any sign.
TEST(ListCompare, UpperCasedCharacterCodesTimesTheSign) {
  struct Case {
    std::string a, b;
    int sortValue, result;
  } cases[] = {
      {"abc", "ABD", 1, -1}, {"abd", "ABC", 1, 1},  {"abc", "ABC", 3, 0},
      {"abc", "ABD", -1, 1}, {"b", "a", -2, -1},    {"Z", "\xE4", 1, -1},  // codes, unsigned
      {"ab", "abc", 1, -1},  {"", "", -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ListViewCompare(c.a, c.b, c.sortValue), c.result) << c.a << "|" << c.b;
}

TEST(ListSort, FirstClickAscendingSecondDescendingPerColumnAndList) {
  QTreeWidget list;
  SetListColumns(&list, {"n", "v", ""});
  AddListRow(&list, {"bravo", "2"}, "b");
  AddListRow(&list, {"Alpha", "3"}, "a");
  AddListRow(&list, {"charlie", "1"}, "c");
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Alpha is selected, so the test can check that the selection follows its row through the sorts.
  list.topLevelItem(1)->setSelected(true);  // Alpha
  ColumnSortSigns signs;
  struct Step {
    int base, column;
    std::vector<std::string> captions;
  } steps[] = {
      {kServiceSigns, 0, {"Alpha", "bravo", "charlie"}},
      {kServiceSigns, 0, {"charlie", "bravo", "Alpha"}},
      {kServiceSigns, 1, {"charlie", "bravo", "Alpha"}},  // by value, ascending
      {kServiceSigns, 0, {"Alpha", "bravo", "charlie"}},
      {kAddressBookSigns, 0, {"Alpha", "bravo", "charlie"}},  // another list's own sign
      {kContactListSigns, 1, {"charlie", "bravo", "Alpha"}},
  };
  for (const Step& s : steps) {
    SortByColumnClick(&list, signs, s.base, s.column);
    EXPECT_EQ(Column(list, 0), s.captions) << s.base << "/" << s.column;
  }
  ASSERT_EQ(list.selectedItems().size(), 1);
  // The selection stayed on Alpha, found by its key.
  EXPECT_EQ(RowKey(list.selectedItems()[0]), "a");
  EXPECT_EQ(signs.Sign(kServiceSigns, 0), -1);
  // The messages list was never clicked, so its sign is still 0.
  EXPECT_EQ(signs.Sign(kMessageSigns, 0), 0);
}

}  // namespace
