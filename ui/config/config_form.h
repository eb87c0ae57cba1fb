#pragma once
// The configuration window (caption "System"): six tabs and Close. Made once
// at start-up and filled from the databases; closing only hides it and
// stores the settings. Its tabs are pages of their own (config_tab_page.h);
// the Address Book, Contact List and Messages pages are placeholders until
// their pages are set. The main window is reached through hooks only.
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "engine/queue/send_queue.h"
#include "platform/core/file_util.h"
#include "ui/config/list_operations.h"

class QPushButton;
class QTabWidget;
class ServicesTab;
class SettingsTab;
class TerminalTab;
class TfSMSDetails;

class ConfigForm : public QWidget, public MsgChangeObserver {
  Q_OBJECT
 public:
  enum Tab { kSettings, kAddressBook, kContactList, kSmsCentrals, kMessages, kTerminal, kTabCount };

  ConfigForm(TfSMSDetails& serviceDialog, QWidget* parent = nullptr);

  struct Hooks {
    // The main window shows the named skin; empty, or why it cannot.
    std::function<std::string(const std::string& skin)> applySkin;
    std::function<void()> translateMainWindow;  // the main window's captions and hints
    std::function<void()> afterClose;           // the main window's memo limits for the link
    std::function<void()> activateMainWindow;   // Close: the main window's activation steps
    std::function<bool()> sending;              // a pass is sending now
    std::function<void()> quickSetup;           // the wizard, modal
    std::function<void()> showStatus;           // "Reading credits, please wait ..."
    std::function<void()> closeStatus;
    std::function<void(bool)> phonePresent;     // the phone's import and inbox choices
    std::function<void()> readCredits;          // sets GatewayCredits (default: the gateway)
  };
  Hooks hooks;

  // Replaces a placeholder page (address book, contact lists, messages) by
  // the real one; the window owns it. Its objectName stays the tab's name.
  void SetTabPage(Tab tab, QWidget* page);
  QWidget* Page(Tab tab) const;

  void FormCreate();    // fill every control (again, after the wizard)
  void FormActivate();  // link refresh, credits, credits label
  void TTabChange(int index);
  void FormClose();     // store the settings (and the pages' state)
  void bCloseClick();
  // The language chosen elsewhere (the wizard): select it and retranslate.
  void SelectLanguage(int index);
  void cbLanguageChange(int index);
  // Every list's captions in the current language.
  void TranslateListCaptions();
  // The Outbox pass's report of a message's state: passed to the Messages
  // page when that page observes messages.
  void ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                           const std::string& receipt) override;

  ColumnSortSigns& Signs() { return signs_; }
  bool CreditsRead() const { return creditsRead_; }

  QTabWidget* TTab;
  SettingsTab* TabGeneral;
  ServicesTab* TabSMSCentrals;
  TerminalTab* TabTerminal;
  QWidget* Panel1;
  QPushButton* bClose;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Retranslate();
  void NameTabPages();  // a page's accessible name is its tab's caption
  void ServiceChanged(const std::string& oldName, const std::string& newName);
  std::array<QWidget*, kTabCount> pages_{};
  ColumnSortSigns signs_;
  std::array<platform::FileSignature, 4> listedFileAges_{};
  bool creditsRead_ = false;
};
