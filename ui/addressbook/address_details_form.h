#pragma once
// The address dialog (fAddressDetails): one entry of the address book, new
// or changed. Shown modally; afterwards AddressDetailsResult() names the
// entry it stored, or is empty when it stored nothing. A refused input or a
// store that could not take the entry keeps the dialog open with a box.
#include <QDialog>
#include <string>

#include "ui/addressbook/address_book_logic.h"

class QLabel;
class QPushButton;
class TKZQEdit;

class TfAddressDetails : public QDialog {
  Q_OBJECT
 public:
  explicit TfAddressDetails(QWidget* parent = nullptr);

  // Mode 0: a new entry (name and number not used); mode 1: the entry of
  // that name and number. Prepares the dialog, then shows it modally.
  void ShowAddressDetails(const std::string& name, const std::string& number, int mode);
  const std::string& AddressDetailsResult() const { return result_; }

  // The steps of ShowAddressDetails before the dialog is shown (tests drive
  // the dialog without a modal loop).
  void Prepare(const std::string& name, const std::string& number, int mode);
  // OK: the checks, then the entry is stored and the dialog accepted.
  void bOKClick();
  addressbook::AddressForm Form() const;

  QLabel *lName, *lNumber;
  TKZQEdit *tbName, *tbNumber, *tbOldName;
  QPushButton *bOK, *bCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  // Stores the checked form. False when nothing was stored: refusal holds
  // the text to show, or is empty when the user cancelled.
  bool Store(const addressbook::AddressForm& form, std::string* refusal);
  std::string result_;
  int tag_ = 0;  // 0 a new entry, 1 a changed one
};
