#pragma once
// A list box of the contact-list editor: sorted names, several selected at
// once, dragged to the partner box. It takes a drop only from the box its
// name pairs it with; the editor moves the names (dropped).
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

class ContactListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ContactListBox(QWidget* parent = nullptr);

  // The names it holds, in order, and the selected ones.
  std::vector<std::string> Names() const;
  std::vector<std::string> SelectedNames() const;
  void SetNames(const std::vector<std::string>& names);

  // Names from source were dropped here.
  std::function<void(ContactListBox* source)> dropped;

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  ContactListBox* AcceptedSource(const QDropEvent* event) const;
};
