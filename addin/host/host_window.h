#pragma once
// The host's window: the explorer's "Standard" command bar as a tool bar
// (popups as menus, so the add-in's "&SMS" button shows in "New"), and the
// mailbox's contacts, items with reminders (each can be fired) and Sent Items.
#include <QMainWindow>
#include <memory>
#include <vector>

#include "addin/host/memory_model.h"

class QToolBar;
class QTreeWidget;

namespace mailhost {

class HostWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit HostWindow(std::shared_ptr<mailclient::MemoryApplication> application, QWidget* parent = nullptr);
  // Builds the tool bar from the bars and the lists from the mailbox again.
  void Refresh();
  // Fires the reminder of every item in the reminder list, in order.
  void FireAllReminders();

 protected:
  // Closing the main window (File > Quit does) ends the mail client.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildToolBar();
  void FillLists();
  void FireSelectedReminder();
  void FireReminder(const std::shared_ptr<mailclient::ItemRecord>& record);

  std::shared_ptr<mailclient::MemoryApplication> application_;
  QToolBar* toolBar_;
  QTreeWidget* contacts_;
  QTreeWidget* reminders_;
  QTreeWidget* sentItems_;
  std::vector<std::shared_ptr<mailclient::ItemRecord>> reminderItems_;
  size_t sentShown_ = 0;
};

}  // namespace mailhost
