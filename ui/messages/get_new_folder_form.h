#pragma once
// The small dialog that asks for a folder's name (caption "Folder name"):
// one name box, OK and Cancel. OK checks the name against the tree it is
// given and keeps the dialog open, with a box saying why, for a name that
// cannot be a folder's. The name box keeps its text from one use to the next.
#include <QDialog>
#include <string>
#include <vector>

#include "ui/messages/folder_tree_file.h"

class QPushButton;
class TKZQEdit;

class TfGetNewFolder : public QDialog {
  Q_OBJECT
 public:
  explicit TfGetNewFolder(QWidget* parent = nullptr);

  // The tree the name must fit, the key of the folder it goes under and,
  // for a rename, how much its sub-folders add to its key (FolderNameProblem);
  // then exec(). Name() is the accepted name.
  void Prepare(const std::vector<FolderNode>& nodes, const std::string& parentKey, size_t keyTail = 0);
  std::string Name() const;

  void FormActivate();
  void bOKClick();

  TKZQEdit* tbFolderName;
  QPushButton *bOK, *bCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<FolderNode> nodes_;
  std::string parentKey_;
  size_t keyTail_ = 0;
};
