#pragma once
// The two views of the Messages tab: the folder tree, which takes message
// rows dropped on a folder node, and the message list, whose rows are
// dragged as their record IDs. The tree maps its nodes to the plain folder
// nodes of folder_tree_file.h by absolute position (a depth-first walk), so
// the fixed folders are known by position, never by text.
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "ui/messages/folder_tree_file.h"

// The drag format of message rows: their IDs, one a line.
inline constexpr char kMessageRowsMime[] = "application/x-velmira-message-ids";

class FolderTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit FolderTreeView(QWidget* parent = nullptr);

  // Replaces the nodes, gives each its images by position and expands all.
  void SetNodes(const std::vector<FolderNode>& nodes);
  std::vector<FolderNode> Nodes() const;
  // Depth-first position of a node; -1 for none.
  int AbsoluteIndex(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemAt(int index) const;
  // The images of the node at a position (0-4 for the root and the fixed
  // folders, a folder's closed and open pictures for the others).
  void SetNodeImages(QTreeWidgetItem* item, int index) const;

  // Asked while message rows are dragged over a node (null: none there).
  std::function<bool(QTreeWidgetItem* target)> acceptDrop;
  // Message rows were dropped on a node that acceptDrop took.
  std::function<void(QTreeWidgetItem* target)> dropped;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool Accepts(QDropEvent* event);
};

class MessageListView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit MessageListView(QWidget* parent = nullptr);

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  // Drags the selected rows; the list itself removes no row afterwards.
  void startDrag(Qt::DropActions supportedActions) override;
};

// The record ID and state a message row keeps as item data (never read back
// from its texts): the ID is the row's key of the shared list operations.
void SetRowState(QTreeWidgetItem* row, int state);
std::string RowMessageId(const QTreeWidgetItem* row);
int RowMessageState(const QTreeWidgetItem* row);
