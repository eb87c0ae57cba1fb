/*
 * A list widget that drags its selected names as a move and accepts a drop only from another
 * ContactListBox that contactlists::AcceptsDrag pairs with it by object name. Drag enter, drag
 * move and drop all run the same source check in AcceptedSource. On an accepted drop it only calls
 * the dropped hook with the source, leaving the moving of names to whoever set it. Names are
 * converted between ANSI strings and QString on the way in and out, and SetNames replaces every
 * item.
 */
#include "ui/contacts/contact_list_box.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "platform/qt_text.h"
#include "ui/contacts/contact_list_logic.h"

ContactListBox::ContactListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

std::vector<std::string> ContactListBox::Names() const {
  std::vector<std::string> names;
  for (int i = 0; i < count(); ++i) names.push_back(platform::QStringToAnsi(item(i)->text()));
  return names;
}

std::vector<std::string> ContactListBox::SelectedNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) names.push_back(platform::QStringToAnsi(item(i)->text()));
  return names;
}

void ContactListBox::SetNames(const std::vector<std::string>& names) {
  clear();
  for (const std::string& name : names) addItem(platform::AnsiToQString(name));
}

// The supported actions passed in are ignored: the drag always offers a move, carrying the
// built-in mime data of the selection, and an empty selection starts no drag.
void ContactListBox::startDrag(Qt::DropActions) {
  const QList<QListWidgetItem*> items = selectedItems();
  if (items.isEmpty()) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(mimeData(items));
  // The box dropped on moves the names; nothing is removed here afterwards.
  drag->exec(Qt::MoveAction);
}

ContactListBox* ContactListBox::AcceptedSource(const QDropEvent* event) const {
  auto* source = qobject_cast<ContactListBox*>(event->source());
  // A drop onto the box it came from is refused, so names are never reordered within one box.
  if (!source || source == this) return nullptr;
  const bool accepted = contactlists::AcceptsDrag(platform::QStringToAnsi(objectName()),
                                                  platform::QStringToAnsi(source->objectName()));
  return accepted ? source : nullptr;
}

void ContactListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (AcceptedSource(event)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void ContactListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptedSource(event)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void ContactListBox::dropEvent(QDropEvent* event) {
  ContactListBox* source = AcceptedSource(event);
  if (!source) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  if (dropped) dropped(source);
}
