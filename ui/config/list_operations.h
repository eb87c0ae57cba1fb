#pragma once
// The list operations all four lists of the configuration window share:
// columns from captions, rows that carry their record's key, the comparison
// of their custom sort, and sorting by a column click with the window's one
// table of sort signs.
#include <array>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The first n columns carry the n captions, 8 pixels wide per character, the
// last of them 0 wide; columns beyond n stay, empty and 0 wide.
void SetListColumns(QTreeWidget* list, const std::vector<std::string>& captions);
// Appends a row: the first text is its caption, the others its columns; the
// row remembers key, the record it shows.
QTreeWidgetItem* AddListRow(QTreeWidget* list, const std::vector<std::string>& texts,
                            const std::string& key);
// Rewrites a row's texts and key.
void SetListRow(QTreeWidgetItem* row, const std::vector<std::string>& texts, const std::string& key);
std::string RowKey(const QTreeWidgetItem* row);
std::string RowText(const QTreeWidgetItem* row, int column);

// The custom sort's comparison. sortValue is (column + 1) times the sign.
// The texts are compared in the locale's collation, letter case ignored:
// +sign when the first sorts after the second, -sign when before, 0 when
// equal.
int ListViewCompare(const std::string& text1, const std::string& text2, int sortValue);
int ListViewCompare(const QTreeWidgetItem* row1, const QTreeWidgetItem* row2, int sortValue);
// Sorts the rows (stable, so equal rows keep their order), keeping the
// selection and the current row.
void SortList(QTreeWidget* list, int sortValue);

// One sign per list column: entries 0-9 the address book, 10-19 the SMS
// centrals, 20-29 the messages, 34-43 the contact lists.
enum ListSignBase : int {
  kAddressBookSigns = 0,
  kServiceSigns = 10,
  kMessageSigns = 20,
  kContactListSigns = 34,
};
class ColumnSortSigns {
 public:
  // A click on a column: the sort value to use (ascending first, then
  // descending, and so on).
  int Click(int base, int column);
  int Sign(int base, int column) const { return signs_[static_cast<size_t>(base + column)]; }

 private:
  std::array<int, 44> signs_{};
};
// A column click on a list: sorts it by that column.
void SortByColumnClick(QTreeWidget* list, ColumnSortSigns& signs, int base, int column);
