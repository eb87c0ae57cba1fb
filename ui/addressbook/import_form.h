#pragma once
// The import/export choice (ImportForm): six radios, Start and Cancel. It
// keeps its last choice for the next use; the four phone choices are enabled
// only while a phone port is configured.
#include <QDialog>

class QPushButton;
class QRadioButton;

class TImportForm : public QDialog {
  Q_OBJECT
 public:
  explicit TImportForm(QWidget* parent = nullptr);

  // The phone choices follow the configured phone port, then the dialog is
  // shown modally. True for Start.
  bool Execute();
  // Enables or disables the four phone choices.
  void SetPhoneChoices(bool enabled);
  // The code of the checked choice (addressbook::ImportExportChoice); 0 when
  // none is checked or the checked one is disabled.
  int ImportExportChoice() const;

  QRadioButton *rbImportME, *rbExportME, *rbImportSM, *rbExportSM, *rbImportCSV, *rbExportCSV;
  QPushButton *bOK, *bCancel;

 protected:
  void showEvent(QShowEvent* event) override;
};
