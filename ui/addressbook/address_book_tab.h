#pragma once
// The Address Book tab: Address.DB in a list with New, Edit and Delete
// through the address dialog, and Import/Export through the choice dialog
// (the phone's memory or SIM card, or the address-book text file).
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ui/config/config_tab_page.h"

class ColumnSortSigns;
class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class StatusWindow;
class TImportForm;
class TfAddressDetails;

class AddressBookTab : public QWidget, public ConfigTabPage {
  Q_OBJECT
 public:
  AddressBookTab(ColumnSortSigns& signs, TfAddressDetails& dialog, TImportForm& importForm,
                 QWidget* parent = nullptr);

  // The phone-book copy for a choice 1 to 4 (the sync type), with the boxes
  // owned by owner. By default the program's receiver on the configured phone.
  std::function<bool(int syncType, void* owner)> phoneSync;
  // The status window shown while a text file is imported (not owned; null
  // shows none).
  void SetStatusWindow(StatusWindow* window) { statusWindow_ = window; }

  void FillPage() override { ListAddressBook(); }
  void PageShown() override { ListAddressBook(); }
  void TranslateListCaptions() override;

  void ListAddressBook();
  void bNewAddressClick();
  void bEditAddressClick();
  void bDeleteAddressClick();
  void bImportAddressesClick();
  void lvAddressBookChange();
  void lvAddressBookColumnClick(int column);
  void lvAddressBookDblClick();
  // What a confirmed choice of the import/export dialog does (its code).
  void RunImportExport(int choice);

  QTreeWidget* lvAddressBook;
  QStatusBar* sbAddressStatus;
  QLabel* sbPanel;  // the status bar's one panel
  QPushButton *bNewAddress, *bEditAddress, *bDeleteAddress, *bImportAddresses;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowCount();
  bool Ask(const std::string& textKey);  // OK/Cancel, captioned "msgImportExport"
  void Tell(const std::string& text, unsigned icon);
  // A change the store refused: logged, and a box with the reason.
  void Fail(const std::string& text);
  void ImportFile();
  void ExportFile();
  ColumnSortSigns& signs_;
  TfAddressDetails& dialog_;
  TImportForm& importForm_;
  StatusWindow* statusWindow_ = nullptr;
  // Entries of the last listing whose names are too long to list; the
  // status bar names them.
  std::vector<std::string> notListed_;
};
