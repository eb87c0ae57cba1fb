/*
 * Saves user folders and a fixture set of messages, then opens the configuration window on its
 * Messages tab. Fixture delivery reports stand in for the gateway's reply there. Next it shoots
 * the folder-name dialog and a status window. Each picture is attempted; the result is false if
 * any write failed or the Messages page is missing.
 */
#include "tools/screenshots/messages_shots.h"
#include "tools/screenshots/save_window.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>

#include "common/globals.h"
#include "storage/message_changes.h"
#include "storage/message_store.h"
#include "ui/config/config_form.h"
#include "ui/config/config_windows.h"
#include "ui/messages/folder_tree_file.h"
#include "ui/messages/get_new_folder_form.h"
#include "ui/messages/message_views.h"
#include "ui/messages/messages_tab.h"
#include "ui/status/status_form.h"

namespace {

struct Sample {
  const char* time;
  const char* recipient;
  const char* text;
  int state;
  const char* folder;
  const char* receipt;
};

// Sent through the maker's gateway: two carry its message IDs, which the
// delivery-report page below confirms and refuses.
const Sample kSamples[] = {
    {"20261216091502", "Anna", "Running 10 minutes late, start without me", msSent, "Sent",
     "The server accepted the message. MsgID=4711"},
    {"20261216114030", "Ben", "Table for four at 8 is booked", msSent, "Sent",
     "The server accepted the message. MsgID=4712"},
    {"20261216170512", "Carla", "Parcel is at the neighbours (no. 12)", msSent, "Sent",
     "The server accepted the message. MsgID=4713"},
    {"20261217080004", "[SMS:+4917012345]", "Your code for the gate: 4711", msSent, "Sent",
     "The server accepted the message."},
    {"20261217101500", "Team", "Release notes are on the share", msSent, "Sent",
     "The server accepted the message. MsgID=4720"},
    {"20261215190000", "David", "Happy birthday!", msQueued, "Outbox", ""},
    {"20261214120000", "+4915112345", "See you at the station", msReceived, "Inbox", ""},
    {"20261213100000", "Eva", "Minutes of Monday", msSent, "Messages/Folders/Work/", "Message sent"},
};
// The page has one line per message ID, for 4711, 4712 and 4720. Sample 4713 has no line, so its
// report is not on the page.
const char kReportPage[] = "4711:1:\n4712:2:number unknown\n4720:1:\n";

}  // namespace

bool ShootMessagesTab(const QString& out) {
  std::vector<FolderNode> nodes = BuiltInFolderNodes();
  // The user folders are appended after the built-in ones and saved to Folders.DB before any
  // message is moved into Messages/Folders/Work/.
  nodes.push_back({2, "Work"});
  nodes.push_back({3, "2026"});
  nodes.push_back({2, "Family"});
  SaveFolderTree(ApplicationDir + "Folders.DB", nodes);
  for (const Sample& s : kSamples) {
    // Each sample is first added to the Outbox. One change then sets its state, folder and
    // receipt.
    const std::string id = AddMessageToDB(s.time, s.recipient, {s.text}, mtText, folders::kOutbox);
    MessageChange c;
    c.id = id;
    c.state = s.state;
    c.folder = s.folder;
    c.receipt = s.receipt;
    DBChangeMessages({c});
  }
  SystemConfig.SMSCentral = "(Internet) KZQ Software";
  SystemConfig.MobilePort = "/dev/ttyUSB0";
  // Made on the modem link, so that listing Sent asks no gateway for its
  // reports before the fixture's page stands in for it.
  SystemConfig.LinkType = ltModem;
  ConfigWindows windows;
  ConfigForm& config = windows.Config();
  config.hooks.readCredits = [] { GatewayCredits = 250; };
  // Without a MessagesTab page, the function returns false before taking any picture.
  auto* page = dynamic_cast<MessagesTab*>(config.Page(ConfigForm::kMessages));
  if (!page) return false;
  page->hooks.deliveryReports = [] { return std::string(kReportPage); };
  // The link type is switched to Internet only after the hook is installed, so the listing in
  // PageShown goes to the fixture page rather than a gateway.
  SystemConfig.LinkType = ltInternet;
  config.resize(760, 420);
  config.TTab->setCurrentIndex(ConfigForm::kMessages);
  page->PageShown();
  // The second row is selected, so the picture shows a selected message.
  page->lvMessages->setCurrentItem(page->lvMessages->topLevelItem(1));
  bool ok = SaveWindowPicture(config, out + "config-messages.png");
  config.hide();

  TfGetNewFolder folderName;
  folderName.Prepare(nodes, "Messages/Folders/Work/");
  ok = SaveWindowPicture(folderName, out + "folder-name.png") && ok;
  folderName.hide();

  StatusForm status;
  status.Show();  // as a phone synchronisation shows it, a mark a step
  QApplication::processEvents();  // its activation empties the line first
  // Twelve marks fill part of the status line, added after the pending events that empty it have
  // run.
  for (int i = 0; i < 12; ++i) status.Mark();
  ok = SaveWindowPicture(status, out + "status-window.png") && ok;
  status.hide();
  return ok;
}
