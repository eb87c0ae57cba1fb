/*
 * Extends ConfigWindowsTest with accessors for the address-book family of windows and with readers
 * that turn the stored book, its file and the shown list into strings for comparison. Add writes
 * an entry straight into fDB's address book through DBAddRecord, without passing through the tab.
 */
#pragma once
// The configuration windows of a fresh home with the address-book family of
// windows, and helpers for the address book, its list and its text files.
#include <QLabel>
#include <QStatusBar>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "platform/core/file_util.h"
#include "platform/qt_text.h"
#include "storage/address_book.h"
#include "storage/message_store.h"
#include "tests/ui/config/config_fixture.h"
#include "ui/addressbook/address_book_tab.h"
#include "ui/addressbook/address_book_windows.h"
#include "ui/addressbook/address_details_form.h"
#include "ui/addressbook/import_form.h"
#include "ui/config/list_operations.h"

class AddressBookFixture : public ConfigWindowsTest {
 protected:
  AddressBookWindows& Family() { return Windows().AddressBook(); }
  AddressBookTab& Tab() { return Family().AddressBook(); }
  TfAddressDetails& AddressDialog() { return Family().AddressDialog(); }
  TImportForm& Choice() { return Family().ImportForm(); }

  static void Add(const std::string& name, const std::string& number) {
    TAddressBook e;
    e.Name = name;
    e.Number = number;
    // ASSERT_EQ in a void helper returns only from the helper; the calling test goes on, with the
    // failure recorded.
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, e), DBResult::Done) << name;
  }
  // The book as "name=number " in record-list order.
  static std::string Book() {
    std::string text;
    for (const TAddressBook& e : ReadAddressBook()) text += e.Name + "=" + e.Number + " ";
    return text;
  }
  std::string BookFile() const {
    std::string bytes;
    // The raw bytes of the address file in the test folder, for checks on its exact layout.
    platform::ReadWholeFile(dir_->File(kAddressFile), bytes);
    return bytes;
  }
  // The list's rows as "name=number ".
  std::string Rows() {
    std::string text;
    QTreeWidget* list = Tab().lvAddressBook;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      text += RowText(list->topLevelItem(i), 0) + "=" + RowText(list->topLevelItem(i), 1) + " ";
    return text;
  }
  std::string CountShown() { return platform::QStringToAnsi(Tab().sbPanel->text()); }
  void SelectRows(const std::vector<int>& rows) {
    QTreeWidget* list = Tab().lvAddressBook;
    // Clearing first makes the given rows the whole selection. Each index must be a shown row,
    // because topLevelItem gives null for any other.
    list->clearSelection();
    for (int row : rows) list->topLevelItem(row)->setSelected(true);
  }
  std::vector<unsigned> BoxFlags() const {
    std::vector<unsigned> flags;
    // Keeps only the flags of message-box calls, in call order; beeps and other recorded calls are
    // skipped.
    for (const auto& call : ui_.calls)
      if (call.kind == "box") flags.push_back(call.flags);
    return flags;
  }
  static std::string Fixture(const std::string& name) {
    return testsupport::SourceDir() + "/tests/ui/addressbook/fixtures/" + name;
  }
};
