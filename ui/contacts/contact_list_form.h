#pragma once
// The contact-list editor (fContactList): a list's name and its members,
// put together by dragging address-book names between two sorted boxes (or
// by double click or Enter on a name). Shown modally by EditContactList,
// which returns the name of the list it stored, or an empty text.
#include <QDialog>
#include <string>
#include <vector>

class ContactListBox;
class QLabel;
class QPushButton;
class TKZQEdit;

class TfContactList : public QDialog {
  Q_OBJECT
 public:
  explicit TfContactList(QWidget* parent = nullptr);

  // A new list (name empty) or the list of that name.
  std::string EditContactList(const std::string& name, bool isNew);

  // The steps before the editor is shown (tests drive it without a modal
  // loop): the name, the members, the address-book names not among them.
  void Prepare(const std::string& name, bool isNew);
  // Moves the selected names of source to the other box.
  void MoveSelected(ContactListBox* source);
  void bSaveListClick();
  void bCancelListClick();
  bool ContactListChanged() const { return changed_; }
  const std::string& ContactListResult() const { return result_; }

  QLabel *lListName, *lCurrentMembers, *lAllContacts, *lDragToAdd;
  TKZQEdit *tbContactList, *tbOldListName;
  ContactListBox *lbListMembers, *lbAllContacts;
  QPushButton *bSaveList, *bCancelList;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void tbContactListChange();
  std::string editName_;
  bool isNew_ = true;
  bool changed_ = false;
  bool filling_ = false;
  std::string result_;
};
