#pragma once
// A fresh ApplicationDir with the shipped language file and service table,
// the recording boxes, the internet link to the maker's gateway in force, and
// a Messages tab of its own (its delivery reports from a page the test sets).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "common/globals.h"
#include "common/language.h"
#include "platform/core/file_util.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "storage/message_changes.h"
#include "storage/message_store.h"
#include "tests/support/database_home.h"
#include "tests/support/test_support.h"
#include "ui/config/list_operations.h"
#include "ui/controls/input_controls.h"
#include "ui/messages/folder_tree_file.h"
#include "ui/messages/get_new_folder_form.h"
#include "ui/messages/message_views.h"
#include "ui/messages/messages_tab.h"

class MessagesTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>();
    testsupport::OpenFreshDatabases();
    std::string shipped;
    ASSERT_TRUE(platform::ReadWholeFile(testsupport::SourceDir() + "/data/Services.DB", shipped));
    ASSERT_TRUE(platform::ReplaceFileAtomically(dir_->File("Services.DB"), shipped));
    DBCheckChanged(fDB->DBPagerService);
    language_.LoadLanguageFile(dir_->File("language.csv"));
    language_.SetLanguage(1);
    Language = &language_;
    platform::SetUiServices(&ui_);
    SystemConfig = TSystemConfig{};
    SystemConfig.ID = kSystemConfigKey;
    SystemConfig.LinkType = ltInternet;
    SystemConfig.SMSCentral = "(Internet) KZQ Software";
    SystemConfig.MobilePort = "(None)";
    SystemConfig.MobilePhoneSpeed = "9600";
  }
  void TearDown() override {
    tab_.reset();
    platform::SetUiServices(nullptr);
    Language = nullptr;
    testsupport::CloseFreshDatabases();
    dir_.reset();
    SystemConfig = TSystemConfig{};
  }

  // The tab, filled as the window's creation fills it (Sent listed).
  MessagesTab& Tab() {
    if (!tab_) {
      tab_ = std::make_unique<MessagesTab>(signs_);
      tab_->hooks.deliveryReports = [this] {
        ++reportFetches_;
        return page_;
      };
      tab_->hooks.sending = [this] { return sending_; };
      tab_->FillPage();
    }
    return *tab_;
  }

  // Stores a message of the given time prefix ("20261217103000") and returns
  // its ID, then sets its state, folder and result text.
  std::string Add(const std::string& prefix, const std::string& folder, int state,
                  const std::vector<std::string>& lines = {"hello"}, const std::string& receipt = "",
                  int type = mtText) {
    DBResult outcome = DBResult::Error;
    const std::string id = AddMessageToDB(prefix, "Ann", lines, type, folders::kOutbox, &outcome);
    EXPECT_EQ(outcome, DBResult::Done);
    MessageChange c;
    c.id = id;
    c.state = state;
    c.folder = folder;
    c.receipt = receipt;
    EXPECT_EQ(DBChangeMessages({c}).front(), DBResult::Done);
    return id;
  }
  TMessageType Stored(const std::string& id) {
    TMessageType m;
    EXPECT_EQ(DBGetRecord(fDB->DBMessages, id, m), DBResult::Done) << id;
    return m;
  }
  bool Exists(const std::string& id) { return DBKeyExists(fDB->DBMessages, id); }

  // The IDs of the rows in list order (from the rows' item data).
  std::vector<std::string> RowIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < Tab().lvMessages->topLevelItemCount(); ++i)
      ids.push_back(RowMessageId(Tab().lvMessages->topLevelItem(i)));
    return ids;
  }
  QTreeWidgetItem* Row(const std::string& id) {
    for (int i = 0; i < Tab().lvMessages->topLevelItemCount(); ++i)
      if (RowMessageId(Tab().lvMessages->topLevelItem(i)) == id) return Tab().lvMessages->topLevelItem(i);
    return nullptr;
  }
  void SelectRows(const std::vector<std::string>& ids) {
    Tab().lvMessages->clearSelection();
    for (const std::string& id : ids) {
      QTreeWidgetItem* row = Row(id);
      ASSERT_NE(row, nullptr) << id;
      row->setSelected(true);
    }
  }
  QTreeWidgetItem* Node(int index) { return Tab().twMainSelection->ItemAt(index); }
  void SelectNode(int index) { Tab().twMainSelection->setCurrentItem(Node(index)); }
  // Folders.DB with user folders below "Folders" before the tab is made:
  // 6 Work, 7 Work/2026, 8 Work/2026/Q1, 9 Home.
  void WriteUserFolders() {
    std::vector<FolderNode> nodes = BuiltInFolderNodes();
    nodes.push_back({2, "Work"});
    nodes.push_back({3, "2026"});
    nodes.push_back({4, "Q1"});
    nodes.push_back({2, "Home"});
    ASSERT_TRUE(SaveFolderTree(dir_->File("Folders.DB"), nodes));
  }
  static inline const std::string kWork = "Messages/Folders/Work/";
  static inline const std::string kQ1 = "Messages/Folders/Work/2026/Q1/";
  static inline const std::string kHome = "Messages/Folders/Home/";
  // Answers the name dialog once it runs: each name is typed and OK pressed
  // until the dialog takes one; Cancel when none is taken.
  static void AnswerNameDialog(TfGetNewFolder* dialog, std::vector<std::string> names) {
    QTimer::singleShot(0, dialog, [dialog, names] {
      for (const std::string& name : names) {
        dialog->tbFolderName->setText(platform::AnsiToQString(name));
        dialog->bOK->click();
        if (!dialog->isVisible()) return;
      }
      dialog->bCancel->click();
    });
  }
  std::string Count() { return platform::QStringToAnsi(Tab().sbPanel->text()); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& call : ui_.calls)
      if (call.kind == "box") texts.push_back(call.text);
    return texts;
  }
  int Beeps() const {
    int n = 0;
    for (const auto& call : ui_.calls) n += call.kind == "beep";
    return n;
  }
  std::string StoreBytes() {
    std::string bytes;
    platform::ReadWholeFile(fDB->DBMessages.FileName(), bytes);
    return bytes;
  }

  std::unique_ptr<testsupport::TempDir> dir_;
  TLanguage language_;
  platform::RecordingUiServices ui_;
  ColumnSortSigns signs_;
  std::unique_ptr<MessagesTab> tab_;
  std::string page_;
  bool sending_ = false;
  int reportFetches_ = 0;
};
