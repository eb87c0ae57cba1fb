/*
 * Builds and sorts the report-style lists of the configuration window. SetListColumns lays out the
 * header, AddListRow and SetListRow write a row's texts and keep a record key as bytes under
 * Qt::UserRole in column 0, and RowKey and RowText read them back. SortList takes every top-level
 * row out, stable-sorts the rows with ListViewCompare on the locale's collation, and puts them
 * back, then restores the current row and the selection. ColumnSortSigns keeps one sign per
 * column, flipped on each click, so repeated clicks on a column alternate between ascending and
 * descending.
 */
#include "ui/config/list_operations.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

#include "common/collation.h"
#include "platform/qt_text.h"

namespace {
// A caption of 15 characters gives a column 120 pixels wide.
constexpr int kPixelsPerCharacter = 8;
constexpr int kKeyRole = Qt::UserRole;
}  // namespace

void SetListColumns(QTreeWidget* list, const std::vector<std::string>& captions) {
  const int n = static_cast<int>(captions.size());
  // The column count never shrinks: a list with 9 columns given 7 captions keeps 9, and columns 7
  // and 8 get empty captions.
  list->setColumnCount(std::max(n, list->columnCount()));
  // Zero-wide columns hide what they hold, the surplus ones included.
  list->header()->setMinimumSectionSize(0);
  // If the last section stretched, the header would widen the last column to fill the view, and a
  // zero-wide last column would show.
  list->header()->setStretchLastSection(false);
  QTreeWidgetItem* header = list->headerItem();
  for (int i = 0; i < list->columnCount(); ++i) {
    const bool captioned = i < n;
    const std::string caption = captioned ? captions[static_cast<size_t>(i)] : std::string();
    header->setText(i, platform::AnsiToQString(caption));
    // With 7 captions, column 6 and every column after it get width 0.
    const bool zeroWide = !captioned || i == n - 1;
    list->setColumnWidth(i, zeroWide ? 0 : kPixelsPerCharacter * static_cast<int>(caption.size()));
  }
}

void SetListRow(QTreeWidgetItem* row, const std::vector<std::string>& texts, const std::string& key) {
  // Only the given texts are written, so when a row is rewritten, columns past texts.size() keep
  // their old text.
  for (size_t i = 0; i < texts.size(); ++i)
    row->setText(static_cast<int>(i), platform::AnsiToQString(texts[i]));
  row->setData(0, kKeyRole, QByteArray::fromStdString(key));
}

QTreeWidgetItem* AddListRow(QTreeWidget* list, const std::vector<std::string>& texts,
                            const std::string& key) {
  auto* row = new QTreeWidgetItem(list);
  SetListRow(row, texts, key);
  return row;
}

std::string RowKey(const QTreeWidgetItem* row) {
  // A null row, or a row that was never given a key, yields an empty string.
  return row ? row->data(0, kKeyRole).toByteArray().toStdString() : std::string();
}

std::string RowText(const QTreeWidgetItem* row, int column) {
  return row ? platform::QStringToAnsi(row->text(column)) : std::string();
}

int ListViewCompare(const std::string& text1, const std::string& text2, int sortValue) {
  // A sortValue of 0 counts as ascending.
  const int sign = sortValue < 0 ? -1 : 1;
  const int order = CompareInLocale(text1, text2);
  if (order == 0) return 0;
  // With sortValue -3, when text1 collates after text2, order > 0 and the result is -1, so the row
  // sorts first: this gives descending order.
  return order > 0 ? sign : -sign;
}

int ListViewCompare(const QTreeWidgetItem* row1, const QTreeWidgetItem* row2, int sortValue) {
  const int column = std::abs(sortValue) - 1;
  return ListViewCompare(RowText(row1, column), RowText(row2, column), sortValue);
}

void SortList(QTreeWidget* list, int sortValue) {
  QTreeWidgetItem* current = list->currentItem();
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  std::vector<QTreeWidgetItem*> rows;
  while (list->topLevelItemCount() > 0) rows.push_back(list->takeTopLevelItem(0));
  std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    return ListViewCompare(a, b, sortValue) < 0;
  });
  for (QTreeWidgetItem* row : rows) list->addTopLevelItem(row);
  // NoUpdate sets the current row without changing the selection, and the selected rows are ticked
  // again after that.
  if (current) list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  for (QTreeWidgetItem* row : selected) row->setSelected(true);
}

int ColumnSortSigns::Click(int base, int column) {
  // at() throws for an index past 43.
  int& sign = signs_.at(static_cast<size_t>(base + column));
  if (sign == 0) sign = 1;
  const int sortValue = sign * (column + 1);
  // For base 10 and column 2, the first click turns 0 into 1 and returns 3, then stores -1. The
  // next click returns -3.
  sign = -sign;
  return sortValue;
}

void SortByColumnClick(QTreeWidget* list, ColumnSortSigns& signs, int base, int column) {
  SortList(list, signs.Click(base, column));
}
