#pragma once
// The send dialog: the recipient of the composed message (an address-book
// name with its number, a new name, or ">" and a contact list), the address
// book kept up to date, and the message's records queued in the Outbox, one
// ID prefix per recipient. It sends nothing itself: the idle poll does.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

#include "ui/controls/input_controls.h"
#include "engine/queue/send_queue.h"
#include "ui/send/composition.h"

class SendForm : public QDialog {
  Q_OBJECT
 public:
  explicit SendForm(QWidget* parent = nullptr);
  // Opens the dialog modally for a composed message; lIntlPhoneNumber shows
  // when internationalHint is set. The dialog's result.
  int Execute(const Composition& composition, bool internationalHint);
  // The same without showing the dialog (tests, pictures).
  void Prepare(const Composition& composition, bool internationalHint);

  // Fills the recipient list and follows its first item.
  void FormActivate();
  void cbRecipientsChange();
  // Checks, keeps the address book, queues; closes the dialog unless a check fails.
  void bOKClick();

  // Told about every record set queued (the configuration window's list).
  MsgChangeObserver* observer = nullptr;
  // Owner of the information boxes (the main window).
  QWidget* boxOwner = nullptr;
  // The IDs queued by the last Send, in order (for the caller and tests).
  std::vector<std::string> queuedIds;

  QLabel *lExplain, *lName, *lNumber, *lIntlPhoneNumber;
  TKZQComboBox* cbRecipients;
  TKZQEdit* tbNumber;
  TKZQEdit* tbOldNumber;
  QPushButton *bOK, *bCancel;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool QueueFor(const std::vector<std::string>& recipients, const std::vector<std::vector<std::string>>& records);
  // Stores a new name with its number or a changed number; returns the
  // recipient to queue for: the name, or the number itself (with a box that
  // says so) when a new name could not be stored.
  // number: the typed number as AddressBookNumber stores it.
  std::string KeepAddressBook(const std::string& name, const std::string& number);

  Composition composition_;
};
