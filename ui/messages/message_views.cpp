/*
 * Backs the Messages tab's folder tree and message list with drag-and-drop between them. The tree
 * is filled from a depth-first list of folder nodes and read back the same way, so a node's
 * position in that list is its absolute index. The list view packs the selected rows' IDs into a
 * custom MIME format. While that format hovers over the tree, each position is checked through the
 * acceptDrop callback. A drop hands the target node to the dropped callback, and the rows
 * themselves are removed by whoever handles that.
 */
#include "ui/messages/message_views.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "platform/qt_text.h"
#include "ui/config/list_operations.h"
#include "ui/messages/folder_icons.h"

namespace {
// A custom item-data role on column 0 that holds a message row's state, kept apart from the row's
// texts.
constexpr int kStateRole = Qt::UserRole + 1;
}  // namespace

FolderTreeView::FolderTreeView(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The tree only receives drags; its own nodes are never dragged.
  setDragDropMode(QAbstractItemView::DropOnly);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(true);
}

void FolderTreeView::SetNodeImages(QTreeWidgetItem* item, int index) const {
  item->setIcon(0, FolderNodeIcon(index));
}

// The nodes must come in depth-first order, and each node's depth may be at most one more than the
// previous node's. Each node's position in the vector picks its images, so positions and absolute
// indices agree.
void FolderTreeView::SetNodes(const std::vector<FolderNode>& nodes) {
  clear();
  std::vector<QTreeWidgetItem*> path;  // the last item at each depth
  for (size_t i = 0; i < nodes.size(); ++i) {
    const FolderNode& node = nodes[i];
    const size_t depth = static_cast<size_t>(node.depth);
    // Cutting the path back to the node's depth leaves its ancestors, so back() is the parent. For
    // depths 0,1,2,1 the fourth node cuts the path to one item and goes under the depth-0 node.
    path.resize(depth);
    auto* item = depth == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(path.back());
    item->setText(0, platform::AnsiToQString(node.text));
    SetNodeImages(item, static_cast<int>(i));
    path.push_back(item);
  }
  expandAll();
}

namespace {

// Pre-order walk: a node, then its children in order. This matches the order SetNodes consumes, so
// Nodes() reproduces what SetNodes was given.
void Walk(QTreeWidgetItem* item, int depth, std::vector<std::pair<QTreeWidgetItem*, int>>& out) {
  out.emplace_back(item, depth);
  for (int i = 0; i < item->childCount(); ++i) Walk(item->child(i), depth + 1, out);
}

std::vector<std::pair<QTreeWidgetItem*, int>> DepthFirst(const QTreeWidget* tree) {
  std::vector<std::pair<QTreeWidgetItem*, int>> out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) Walk(tree->topLevelItem(i), 0, out);
  return out;
}

}  // namespace

std::vector<FolderNode> FolderTreeView::Nodes() const {
  std::vector<FolderNode> nodes;
  for (const auto& [item, depth] : DepthFirst(this))
    nodes.push_back({depth, platform::QStringToAnsi(item->text(0))});
  return nodes;
}

// Walks the whole tree on every call. Returns -1 for a null item or one not found in this tree.
int FolderTreeView::AbsoluteIndex(const QTreeWidgetItem* item) const {
  if (!item) return -1;
  const auto all = DepthFirst(this);
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].first == item) return static_cast<int>(i);
  return -1;
}

QTreeWidgetItem* FolderTreeView::ItemAt(int index) const {
  const auto all = DepthFirst(this);
  // Out-of-range indices, including negative ones, give null.
  return index >= 0 && static_cast<size_t>(index) < all.size() ? all[static_cast<size_t>(index)].first : nullptr;
}

// The target is null over empty space; whether that is taken is left to acceptDrop. Without a
// callback, nothing is accepted.
bool FolderTreeView::Accepts(QDropEvent* event) {
  if (!event->mimeData() || !event->mimeData()->hasFormat(kMessageRowsMime)) return false;
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  return acceptDrop && acceptDrop(target);
}

// Accepting on the format alone makes Qt go on sending move events, which judge each target.
void FolderTreeView::dragEnterEvent(QDragEnterEvent* event) {
  // Entering counts wherever it is; each position is judged as it moves.
  if (event->mimeData() && event->mimeData()->hasFormat(kMessageRowsMime)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void FolderTreeView::dragMoveEvent(QDragMoveEvent* event) {
  if (Accepts(event)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void FolderTreeView::dropEvent(QDropEvent* event) {
  if (!Accepts(event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The target is looked up again at the drop point, so it is the node that the last move
  // accepted.
  if (dropped) dropped(itemAt(event->position().toPoint()));
}

// Rows are only dragged out, never dropped in, and the default action is a move.
MessageListView::MessageListView(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setUniformRowHeights(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::MoveAction);
}

QStringList MessageListView::mimeTypes() const { return {kMessageRowsMime}; }

// Each ID is followed by a newline, so IDs "a" and "b" give "a\nb\n".
QMimeData* MessageListView::mimeData(const QList<QTreeWidgetItem*>& items) const {
  QByteArray ids;
  for (const QTreeWidgetItem* row : items) ids += QByteArray::fromStdString(RowMessageId(row)) + '\n';
  auto* data = new QMimeData;
  data->setData(kMessageRowsMime, ids);
  return data;
}

// The actions Qt offers are ignored: the drag always offers a move only, and the result of exec is
// not used.
void MessageListView::startDrag(Qt::DropActions) {
  const QList<QTreeWidgetItem*> rows = selectedItems();
  if (rows.isEmpty()) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(mimeData(rows));
  // The tab removes the rows whose records the drop moved. The view's own
  // removal after a move would take the rows selected by then: the ones
  // next to the moved rows.
  drag->exec(Qt::MoveAction);
}

void SetRowState(QTreeWidgetItem* row, int state) { row->setData(0, kStateRole, state); }

std::string RowMessageId(const QTreeWidgetItem* row) { return RowKey(row); }

// A null row gives -1. A row whose state was never set gives 0, because an empty QVariant converts
// to 0.
int RowMessageState(const QTreeWidgetItem* row) { return row ? row->data(0, kStateRole).toInt() : -1; }
