/*
 * Shows the address book in a list and changes it through the details dialog, a confirmed delete,
 * and the import/export choices. ListAddressBook rebuilds the whole list from one read of the
 * store and remembers the names too long to list, which the count text shows. New and Edit let the
 * dialog store the record, then read that record back to show or update one row. Delete and import
 * write the store first and then adjust or refill the list. Failures are logged and shown in boxes
 * through Fail, Tell and the import's refuse step.
 */
#include "ui/addressbook/address_book_tab.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "engine/phone/sms_receiver.h"
#include "engine/phone/status_window.h"
#include "platform/core/file_util.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/address_book.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "ui/addressbook/address_book_logic.h"
#include "ui/addressbook/address_details_form.h"
#include "ui/addressbook/import_form.h"
#include "ui/config/list_operations.h"
#include "ui/config/list_tab_layout.h"

namespace {

using namespace addressbook;

// A path of the system's encoding as a text of the page in force.
std::string PathText(const std::string& path) { return platform::Utf8ToAnsi(path); }

}  // namespace

AddressBookTab::AddressBookTab(ColumnSortSigns& signs, TfAddressDetails& dialog, TImportForm& importForm,
                               QWidget* parent)
    : QWidget(parent), signs_(signs), dialog_(dialog), importForm_(importForm) {
  setObjectName("TabAddressBook");
  // BuildListTab returns the buttons in the order they are given here, so indices 0 to 3 below
  // match New, Edit, Delete and Import/Export.
  const ListTabParts parts = BuildListTab(this, "lvAddressBook", "Address book", "sbAddressStatus",
                                         {{"bNewAddress", "&New"},
                                          {"bEditAddress", "&Edit"},
                                          {"bDeleteAddress", "&Delete"},
                                          {"bImportAddresses", "&Import/Export"}});
  lvAddressBook = parts.list;
  sbAddressStatus = parts.statusBar;
  sbPanel = parts.countPanel;
  bNewAddress = parts.buttons[0];
  bEditAddress = parts.buttons[1];
  bDeleteAddress = parts.buttons[2];
  bImportAddresses = parts.buttons[3];

  // The default phone copy: with no receiver in this run it logs and reports false. phoneSync is
  // public, so the default can be replaced.
  phoneSync = [](int syncType, void* owner) {
    if (!SMSReceiver) {
      SessionLog(0, "The phone link is not made in this run: the phone book was not copied");
      return false;
    }
    return SMSReceiver->SynchronizeAddressbookWithMobile(SystemConfig.MobilePort, SystemConfig.MobilePhoneSpeed,
                                                         "", syncType, owner);
  };

  connect(bNewAddress, &QPushButton::clicked, this, &AddressBookTab::bNewAddressClick);
  connect(bEditAddress, &QPushButton::clicked, this, &AddressBookTab::bEditAddressClick);
  connect(bDeleteAddress, &QPushButton::clicked, this, &AddressBookTab::bDeleteAddressClick);
  connect(bImportAddresses, &QPushButton::clicked, this, &AddressBookTab::bImportAddressesClick);
  connect(lvAddressBook, &QTreeWidget::itemSelectionChanged, this, &AddressBookTab::lvAddressBookChange);
  connect(lvAddressBook->header(), &QHeaderView::sectionClicked, this, &AddressBookTab::lvAddressBookColumnClick);
  connect(lvAddressBook, &QTreeWidget::itemDoubleClicked, this, [this] { lvAddressBookDblClick(); });
  // Before the first listing the tab shows the captions, a count of 0, and Edit disabled.
  SetListColumns(lvAddressBook, AddressListCaptions());
  ShowCount();
  lvAddressBookChange();
}

void AddressBookTab::TranslateListCaptions() {
  SetListColumns(lvAddressBook, AddressListCaptions());
  ShowCount();  // its word is in the language too
}

void AddressBookTab::ShowCount() {
  sbPanel->setText(platform::AnsiToQString(CountText(lvAddressBook->topLevelItemCount(), notListed_)));
}

// The captions are set again on every listing. notListed_ is cleared before the read, so a failed
// read does not leave names from an earlier listing.
void AddressBookTab::ListAddressBook() {
  SetListColumns(lvAddressBook, AddressListCaptions());
  lvAddressBook->clear();
  notListed_.clear();
  // One reading of the file, by the rule a send and an edit use.
  try {
    const AddressBookContents contents = ReadAddressBookContents();
    for (const TAddressBook& entry : contents.entries) AddListRow(lvAddressBook, AddressRowTexts(entry), entry.Name);
    notListed_ = contents.tooLong;
  } catch (const std::exception& e) {
    SessionLog(0, GetMsgText("msgDatabaseUnreadable") + " " + kAddressFile + ": " + e.what());
  }
  SortList(lvAddressBook, 1);
  // lvAddressBookChange below then sets Edit from whatever selection making the first row current
  // produced.
  if (lvAddressBook->topLevelItemCount() > 0) lvAddressBook->setCurrentItem(lvAddressBook->topLevelItem(0));
  ShowCount();
  lvAddressBookChange();
}

void AddressBookTab::lvAddressBookChange() {
  // Edit needs exactly one selected row; Delete takes any number.
  bEditAddress->setEnabled(lvAddressBook->selectedItems().size() == 1);
}

void AddressBookTab::lvAddressBookColumnClick(int column) {
  SortByColumnClick(lvAddressBook, signs_, kAddressBookSigns, column);
}

void AddressBookTab::lvAddressBookDblClick() {
  // A double-click opens the dialog only under the same one-row rule as the Edit button.
  if (bEditAddress->isEnabled()) bEditAddressClick();
}

bool AddressBookTab::eventFilter(QObject* watched, QEvent* event) {
  // Insert and Delete pressed on the list act as the New and Delete buttons, and returning true
  // consumes the key. Other events go to the base class.
  if (watched == lvAddressBook && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert) {
      bNewAddressClick();
      return true;
    }
    if (key == Qt::Key_Delete) {
      bDeleteAddressClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void AddressBookTab::bNewAddressClick() {
  // The selection is cleared so the new row, made current below, is the only one selected.
  lvAddressBook->clearSelection();
  dialog_.ShowAddressDetails("", "", 0);
  // An empty result means nothing was stored. Otherwise the record is read back by that name, so
  // the row shows the stored form (the cut name and the cleaned number).
  const std::string name = dialog_.AddressDetailsResult();
  if (name.empty()) return;
  TAddressBook entry;
  entry.Name = name;
  // The result of DBGetRecord is not checked; if no record is found, the row shows the name with
  // the entry's default number.
  DBGetRecord(fDB->DBAddressBook, name, entry);
  // At the end, not in sorted place, until the next listing.
  QTreeWidgetItem* row = AddListRow(lvAddressBook, AddressRowTexts(entry), entry.Name);
  ShowCount();
  lvAddressBook->setCurrentItem(row);
  lvAddressBook->scrollToItem(row);
}

void AddressBookTab::bEditAddressClick() {
  const QList<QTreeWidgetItem*> selected = lvAddressBook->selectedItems();
  if (selected.isEmpty()) {
    platform::Ui().Beep();
    return;
  }
  QTreeWidgetItem* row = selected.front();
  // Mode 1 is an edit of the row's key, with the number taken from column 1.
  dialog_.ShowAddressDetails(RowKey(row), RowText(row, 1), 1);
  const std::string name = dialog_.AddressDetailsResult();
  if (name.empty()) return;
  TAddressBook entry;
  entry.Name = name;
  DBGetRecord(fDB->DBAddressBook, name, entry);
  // The row is updated in place, its key included, so a rename keeps its position until the next
  // listing.
  SetListRow(row, AddressRowTexts(entry), entry.Name);
}

void AddressBookTab::bDeleteAddressClick() {
  QList<QTreeWidgetItem*> selected = lvAddressBook->selectedItems();
  if (selected.isEmpty()) {
    platform::Ui().Beep();
    return;
  }
  // In list order.
  std::sort(selected.begin(), selected.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return lvAddressBook->indexOfTopLevelItem(a) < lvAddressBook->indexOfTopLevelItem(b);
  });
  std::vector<std::string> names, lists;
  try {
    for (QTreeWidgetItem* row : selected) {
      names.push_back(RowKey(row));
      // The same list can be added once per entry it names; ListNames removes the repeats.
      for (const std::string& list : ContactListsNaming(names.back())) lists.push_back(list);
    }
  } catch (const std::exception& e) {
    // If the contact lists cannot be read, nothing is asked and nothing is deleted.
    return Fail(GetMsgText("msgDatabaseUnreadable") + " " + kContactListFile + ": " + PathText(e.what()));
  }
  if (platform::Ui().MessageBox(window(), GetMsgText("m002"), DeleteQuestion(names, lists),
                                platform::kBoxOkCancel | platform::kBoxIconWarning,
                                SystemConfig.Language + 1) != platform::kIdOk)
    return;
  int lastPosition = 0;
  for (QTreeWidgetItem* row : selected) {
    const std::string name = RowKey(row);
    try {
      DBDeleteRecord(fDB->DBAddressBook, name);
      // No list keeps a member that resolves to nothing.
      bool written = true;
      // A failed contact-list write is reported, but the book record is already gone, so the row
      // is still removed.
      RenameContactListMember(name, "", &written);
      if (!written)
        Fail(GetMsgText("msgCouldNotAddEntry") + " " + kContactListFile + ": " +
             PathText(platform::LastFileError()));
    } catch (const std::exception& e) {
      Fail(GetMsgText("msgEntryNotDeleted") + " " + name + ": " + PathText(e.what()));
      // The first refused delete stops the loop: rows already deleted stay removed, and this row
      // and the ones after it stay listed.
      break;
    }
    lastPosition = lvAddressBook->indexOfTopLevelItem(row);
    delete row;
  }
  const int count = lvAddressBook->topLevelItemCount();
  // With rows 2 and 5 selected, row 5 is at index 4 after row 2 is removed, so lastPosition is 4
  // and index 3 (the row just above it) becomes current. When nothing is deleted, the clamp turns
  // -1 into 0.
  if (count > 0) lvAddressBook->setCurrentItem(lvAddressBook->topLevelItem(std::clamp(lastPosition - 1, 0, count - 1)));
  ShowCount();
  lvAddressBookChange();
}

void AddressBookTab::Fail(const std::string& text) {
  SessionLog(0, text);
  platform::Ui().MessageBox(window(), GetMsgText("msgError"), text, platform::kBoxOk | platform::kBoxIconError,
                            SystemConfig.Language + 1);
}

bool AddressBookTab::Ask(const std::string& textKey) {
  // True only for OK; closing the box counts as Cancel.
  return platform::Ui().MessageBox(window(), GetMsgText("msgImportExport"), GetMsgText(textKey),
                                   platform::kBoxOkCancel | platform::kBoxIconWarning,
                                   SystemConfig.Language + 1) == platform::kIdOk;
}

void AddressBookTab::Tell(const std::string& text, unsigned icon) {
  platform::Ui().MessageBox(window(), GetMsgText("msgImportExport"), text, platform::kBoxOk | icon,
                            SystemConfig.Language + 1);
}

void AddressBookTab::bImportAddressesClick() {
  // A cancelled choice dialog does nothing.
  if (!importForm_.Execute()) return;
  RunImportExport(importForm_.ImportExportChoice());
}

void AddressBookTab::RunImportExport(int choice) {
  // Only the phone exports ask "m061" first. Phone imports and file choices go ahead, apart from
  // the question below.
  if ((choice == kExportPhoneMemory || choice == kExportSimCard) && !Ask("m061")) return;
  if (choice == kImportFile) {
    // Named before they go: the entries the list cannot show.
    std::vector<std::string> notListed;
    try {
      // Read again here rather than taken from notListed_, so the question names what the book
      // holds at this moment.
      notListed = ReadAddressBookContents().tooLong;
    } catch (const std::exception&) {
      // Unreadable now: the import's own write reports it.
    }
    if (platform::Ui().MessageBox(window(), GetMsgText("msgImportExport"), ImportQuestion(notListed),
                                  platform::kBoxOkCancel | platform::kBoxIconWarning,
                                  SystemConfig.Language + 1) != platform::kIdOk)
      return;
  }
  // The bool from phoneSync is ignored. After a phone import the list is refilled whether or not
  // the copy worked.
  if (IsPhoneChoice(choice) && phoneSync) phoneSync(choice, window());
  if (choice == kImportFile) ImportFile();
  if (choice == kExportFile) ExportFile();
  // A file import refills the list even when its file dialog was cancelled or the file was
  // refused.
  if (ChangesAddressBook(choice)) ListAddressBook();
}

void AddressBookTab::ImportFile() {
  const std::string path = SelectOpenFile(kAddressFileFilter, "");
  if (path.empty()) return;
  if (statusWindow_) statusWindow_->Show();
  // mark and refuse check statusWindow_ each time, so a null window only leaves out the status
  // window.
  auto mark = [this] {
    if (statusWindow_) statusWindow_->Mark();
  };
  auto refuse = [this](const std::string& text, unsigned icon) {
    if (statusWindow_) statusWindow_->Close();
    // refuse closes the status window before its box opens, and logs the text with line breaks
    // made spaces.
    SessionLog(0, ReplaceAll(text, "\n", " "));  // one line of the log
    Tell(text, icon);
  };
  // The whole file is read and checked before anything changes.
  std::string bytes;
  // Reads at most kMostImportBytes and follows links. A file over the limit gets its own message
  // naming the path; any other failure names the last file error.
  const platform::ReadResult read =
      platform::ReadRegularFile(path, bytes, platform::Links::Follow, kMostImportBytes);
  if (read == platform::ReadResult::TooLarge)
    return refuse(GetMsgText("msgImportTooLarge") + " " + PathText(path), platform::kBoxIconError);
  if (read != platform::ReadResult::Ok)
    return refuse(GetMsgText("msgImportNotRead") + " " + PathText(platform::LastFileError()),
                  platform::kBoxIconError);
  mark();
  const AddressFileRead file = ReadAddressBookText(bytes);
  mark();
  // Any problem refuses the whole file, so no part of it is stored.
  if (!file.problems.empty()) return refuse(ImportProblemsText(file.problems), platform::kBoxIconWarning);
  // One write replaces the book: a refused write leaves the old one whole.
  if (ReplaceAddressBook(StoredEntries(file.entries)) != DBResult::Done)
    return refuse(GetMsgText("msgAddressBookNotWritten"), platform::kBoxIconError);
  mark();
  if (statusWindow_) statusWindow_->Close();
  // The count is the number of entries read from the file, which StoredEntries does not change.
  Tell(ImportedText(file.entries.size()), platform::kBoxIconInformation);
}

void AddressBookTab::ExportFile() {
  const std::string path = SelectSaveFile(kAddressFileFilter, "", "csv", GetMsgText("msgImportExport"));
  if (path.empty()) return;
  std::vector<TAddressBook> entries;
  try {
    // A failed read is reported before any file is written.
    entries = ReadAddressBook();
  } catch (const std::exception& e) {
    const std::string text = GetMsgText("msgDatabaseUnreadable") + " " + kAddressFile + ": " + e.what();
    SessionLog(0, text);
    return Tell(text, platform::kBoxIconError);
  }
  // Only what the import takes back, so the file reads in whole.
  std::vector<std::string> leftOut;
  // ExportableEntries returns what is written and fills leftOut with the names it dropped.
  entries = ExportableEntries(entries, leftOut);
  if (!platform::ReplaceFileAtomically(path, AddressBookText(entries))) {
    const std::string text = GetMsgText("msgExportNotWritten") + " " + PathText(platform::LastFileError());
    SessionLog(0, text);
    return Tell(text, platform::kBoxIconError);
  }
  // A full export gets an information box and no log line; if entries were left out, the text is
  // also logged and shown as a warning.
  if (leftOut.empty()) return Tell(ExportedText(entries.size()), platform::kBoxIconInformation);
  const std::string text = ExportedText(entries.size()) + "\n" + ExportLeftOutText(leftOut);
  SessionLog(0, ReplaceAll(text, "\n", " "));
  Tell(text, platform::kBoxIconWarning);
}
