/*
 * Shows the application's in-memory command bars and mailbox in a main window and passes user
 * actions back into the application. The constructor lays out a tool bar and three tabbed lists,
 * then calls Refresh. BuildToolBar turns the bar named "Standard" into actions whose triggers call
 * the control's Click, with popups becoming drop-down menus. FillLists rereads contacts, calendar
 * and task items, and Sent Items from the store. A half-second timer reruns FillLists when the
 * number of Sent Items changes. Reminders are fired through the application, and reminderItems_
 * keeps each list row matched to its record.
 */
#include "addin/host/host_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mailhost {

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Returns an empty icon unless width and height are positive and argb holds exactly width×height
// values: a 16×16 face needs 256. Pixel (x, y) is read from index y*width + x.
QIcon IconOf(const mailclient::FacePicture& face) {
  if (face.width <= 0 || face.height <= 0 || face.argb.size() != static_cast<size_t>(face.width * face.height))
    return QIcon();
  QImage image(face.width, face.height, QImage::Format_ARGB32);
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x) image.setPixel(x, y, face.argb[static_cast<size_t>(y * face.width + x)]);
  return QIcon(QPixmap::fromImage(image));
}

// Makes a flat list with a stretching last column. The object name and accessible name are set to
// the same text, so the list can be found by either.
QTreeWidget* List(const QString& name, const QStringList& columns, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(name);
  list->setAccessibleName(name);
  list->setHeaderLabels(columns);
  list->setRootIsDecorated(false);
  list->header()->setStretchLastSection(true);
  return list;
}

// Removes accelerator ampersands for display but keeps a doubled "&&" as one literal "&": "Ne&w"
// becomes "New", "A&&B" becomes "A&B". The \x01 placeholder shields doubled ampersands while
// single ones are removed.
QString Shown(QString caption) { return caption.replace("&&", "\x01").remove('&').replace('\x01', '&'); }

}  // namespace

HostWindow::HostWindow(std::shared_ptr<mailclient::MemoryApplication> application, QWidget* parent)
    : QMainWindow(parent), application_(std::move(application)) {
  setObjectName("HostWindow");
  setWindowTitle("Velmira add-in host (mail client stand-in)");
  setAccessibleName(windowTitle());
  // The "Standard" tool bar stays empty until BuildToolBar fills it.
  toolBar_ = addToolBar("Standard");
  toolBar_->setObjectName("Standard");
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("Folders");
  tabs->setAccessibleName("Folders");
  contacts_ = List("Contacts", {"File as", "Mobile", "Kind"}, tabs);
  auto* reminderPage = new QWidget(tabs);
  auto* reminderLayout = new QVBoxLayout(reminderPage);
  reminders_ = List("Reminders", {"Subject", "Location", "Body", "Kind"}, reminderPage);
  // Both this button and a double-click on a reminder row go to FireSelectedReminder.
  auto* fire = new QPushButton("Fire reminder", reminderPage);
  fire->setObjectName("FireReminder");
  fire->setAccessibleName("Fire reminder");
  reminderLayout->addWidget(reminders_);
  reminderLayout->addWidget(fire, 0, Qt::AlignRight);
  sentItems_ = List("Sent Items", {"Subject", "To", "Body", "Class"}, tabs);
  tabs->addTab(contacts_, "Contacts");
  tabs->addTab(reminderPage, "Reminders");
  tabs->addTab(sentItems_, "Sent Items");
  setCentralWidget(tabs);

  QMenu* file = menuBar()->addMenu("&File");
  QAction* quit = file->addAction("&Quit");
  quit->setObjectName("actionQuit");
  quit->setShortcut(QKeySequence::Quit);
  // Quit closes the window, and closeEvent then ends the application.
  connect(quit, &QAction::triggered, this, &QWidget::close);
  connect(fire, &QPushButton::clicked, this, &HostWindow::FireSelectedReminder);
  connect(reminders_, &QTreeWidget::itemDoubleClicked, this, &HostWindow::FireSelectedReminder);

  // Sends from the add-in's form file their copies in their own time.
  auto* watch = new QTimer(this);
  // Compares the Sent Items count with sentShown_ from the last FillLists and rebuilds every list
  // only when it differs. A change that leaves the count the same is not noticed here.
  connect(watch, &QTimer::timeout, this, [this] {
    if (application_->Store().Folder(mailclient::kFolderSentMail).Records().size() != sentShown_) FillLists();
  });
  watch->start(500);
  resize(720, 420);
  // Called last, after every widget that Refresh fills exists.
  Refresh();
}

void HostWindow::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // Does nothing more when the base handler or another handler refused the close.
  if (!event->isAccepted()) return;
  // The mail client ends with its main window, whatever the add-in still has
  // open (its send form is a window of its own); a send still waiting ends
  // its wait and leaves the program to finish.
  QTimer::singleShot(0, qApp, [] {
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
  });
}

void HostWindow::Refresh() {
  BuildToolBar();
  FillLists();
}

void HostWindow::BuildToolBar() {
  // Cleared first so repeated Refresh calls do not duplicate actions. With no bars, or no bar
  // named exactly "Standard", the tool bar stays empty. Unlike MemoryBars::Item, the name match
  // here is case-sensitive, and the last matching bar wins.
  toolBar_->clear();
  if (!application_->bars) return;
  std::shared_ptr<mailclient::MemoryBar> standard;
  for (const auto& bar : application_->bars->bars)
    if (bar->Name() == "Standard") standard = bar;
  if (!standard) return;
  // Copies the control's face, caption, enabled and visible state onto a new action. The tooltip
  // falls back to the caption when it is empty.
  auto actionFor = [this](const std::shared_ptr<mailclient::MemoryControl>& control, QObject* parent) {
    auto* action = new QAction(IconOf(control->Picture()), Text(control->Caption()), parent);
    action->setToolTip(Text(control->Tooltip().empty() ? control->Caption() : control->Tooltip()));
    action->setEnabled(control->Enabled());
    action->setVisible(control->Visible());
    // A weak reference, so the action does not keep the control alive; once the control is gone,
    // triggering the action does nothing.
    std::weak_ptr<mailclient::MemoryControl> weak = control;
    connect(action, &QAction::triggered, this, [this, weak] {
      if (auto c = weak.lock()) {
        if (c->Click() != mailclient::kOk) statusBar()->showMessage("The add-in reported an error on Click");
      }
    });
    return action;
  };
  for (const auto& control : standard->Controls()->List()) {
    // Only popups have Children. Each popup becomes an instantly opening tool button with a menu
    // holding one action per child, so a popup nested inside a popup shows as a plain action.
    if (control->Children()) {
      auto* button = new QToolButton(toolBar_);
      button->setText(Shown(Text(control->Caption())));
      button->setAccessibleName(Shown(Text(control->Caption())));
      button->setPopupMode(QToolButton::InstantPopup);
      auto* menu = new QMenu(button);
      for (const auto& item : control->Children()->List()) menu->addAction(actionFor(item, menu));
      button->setMenu(menu);
      toolBar_->addWidget(button);
    } else {
      toolBar_->addAction(actionFor(control, toolBar_));
    }
  }
}

void HostWindow::FillLists() {
  auto& store = application_->Store();
  contacts_->clear();
  for (const auto& r : store.Folder(mailclient::kFolderContacts).Records()) {
    // A distribution list is recognised by a case-sensitive "IPM.DistList" prefix and shows its
    // DLName in place of FileAs.
    const bool list = r->Value("MessageClass").rfind("IPM.DistList", 0) == 0;
    contacts_->addTopLevelItem(new QTreeWidgetItem(
        {Text(list ? r->Value("DLName") : r->Value("FileAs")), Text(r->Value("MobileTelephoneNumber")),
         list ? "Distribution list" : "Contact"}));
  }
  reminders_->clear();
  reminderItems_.clear();
  // Calendar items come before tasks, and each record is pushed in the same order as its row, so a
  // row number indexes reminderItems_.
  for (int folder : {mailclient::kFolderCalendar, mailclient::kFolderTasks})
    for (const auto& r : store.Folder(folder).Records()) {
      reminderItems_.push_back(r);
      reminders_->addTopLevelItem(new QTreeWidgetItem(
          {Text(r->Value("Subject")), Text(r->Value("Location")), Text(r->Value("Body")),
           folder == mailclient::kFolderTasks ? "Task" : "Appointment"}));
    }
  // Selects the first row so the Fire reminder button works without picking one first.
  if (!reminderItems_.empty()) reminders_->setCurrentItem(reminders_->topLevelItem(0));
  sentItems_->clear();
  const auto& sent = store.Folder(mailclient::kFolderSentMail).Records();
  for (const auto& r : sent)
    sentItems_->addTopLevelItem(new QTreeWidgetItem(
        {Text(r->Value("Subject")), Text(r->Value("To")), Text(r->Value("Body")), Text(r->Value("MessageClass"))}));
  // The baseline the timer compares against.
  sentShown_ = sent.size();
}

void HostWindow::FireReminder(const std::shared_ptr<mailclient::ItemRecord>& record) {
  const mailclient::Result r = application_->FireReminder(record);
  statusBar()->showMessage(r == mailclient::kOk ? "Reminder fired: " + Text(record->Value("Subject"))
                                                : "The add-in reported an error on the reminder");
  // The lists are refilled because the add-in's reminder handling may have saved or sent items.
  FillLists();
}

void HostWindow::FireSelectedReminder() {
  // indexOfTopLevelItem gives -1 when nothing is current, which the bounds check rejects.
  const int row = reminders_->indexOfTopLevelItem(reminders_->currentItem());
  if (row < 0 || row >= static_cast<int>(reminderItems_.size())) return;
  FireReminder(reminderItems_[static_cast<size_t>(row)]);
}

void HostWindow::FireAllReminders() {
  // Works on a copy because each FireReminder calls FillLists, which clears and refills
  // reminderItems_ while the loop is still walking it.
  const auto items = reminderItems_;
  for (const auto& record : items) FireReminder(record);
}

}  // namespace mailhost
