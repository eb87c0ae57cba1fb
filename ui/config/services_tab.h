#pragma once
// The SMS central tab: the records of Services.DB in a list (the password
// masked), with New, Edit and Delete through the service dialog.
#include <QWidget>
#include <functional>
#include <string>

#include "ui/config/config_tab_page.h"

class ColumnSortSigns;
class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class TfSMSDetails;

class ServicesTab : public QWidget, public ConfigTabPage {
  Q_OBJECT
 public:
  ServicesTab(ColumnSortSigns& signs, TfSMSDetails& dialog, QWidget* parent = nullptr);

  // A record was added (oldName empty), renamed (both set) or deleted
  // (newName empty).
  std::function<void(const std::string& oldName, const std::string& newName)> serviceChanged;

  void FillPage() override { ListSMSCentrals(); }
  void TranslateListCaptions() override;

  void ListSMSCentrals();
  void bNewServiceClick();
  void bEditServiceClick();
  void bDeleteServiceClick();
  void lvPagerServicesChange();
  void lvPagerServicesColumnClick(int column);
  void lvPagerServicesDblClick();

  QTreeWidget* lvPagerServices;
  QStatusBar* sbPagerServices;
  QLabel* sbPanel;  // the status bar's one panel
  QPushButton *bNewService, *bEditService, *bDeleteService;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowCount();
  void SetRow(QTreeWidgetItem* row, const std::string& name);
  ColumnSortSigns& signs_;
  TfSMSDetails& dialog_;
};
