#include "app/program_windows.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app/test_hooks.h"
#include "common/globals.h"
#include "storage/records.h"
#include "engine/phone/sms_receiver.h"
#include "platform/qt_text.h"
#include "storage/service_queries.h"
#include "ui/addressbook/address_book_windows.h"
#include "ui/config/config_form.h"
#include "ui/controls/form_translator.h"
#include "ui/messages/messages_tab.h"
#include "ui/program_data.h"
#include "ui/status/status_form.h"

ProgramWindows::ProgramWindows()
    : mainForm_(std::make_unique<MainForm>()),
      sendForm_(std::make_unique<SendForm>(mainForm_.get())),
      config_(std::make_unique<ConfigWindows>()),
      about_(std::make_unique<AboutForm>(mainForm_.get())),
      status_(std::make_unique<StatusForm>()) {
  QApplication::setWindowIcon(QIcon(QString::fromStdString(ProgramDataDir() + "desktop/velmira.png")));
  sendForm_->boxOwner = mainForm_.get();
  MainForm::Hooks& hooks = mainForm_->hooks;
  hooks.showSendDialog = [this](const Composition& composition) {
    sendForm_->Execute(composition, IsInternetGateway(SystemConfig.SMSCentral, SystemConfig.LinkType));
  };
  hooks.showAbout = [this] { about_->exec(); };
  hooks.showConfiguration = [this] { config_->ShowConfiguration(); };
  hooks.closeConfiguration = [this] { config_->CloseConfiguration(); };
  hooks.translateListCaptions = [this] { config_->TranslateListCaptions(); };
  hooks.firstStartWizard = [this] { config_->RunFirstStartWizard(); };
  hooks.refillConfiguration = [this] { config_->Refill(); };

  ConfigForm& config = config_->Config();
  MainForm* main = mainForm_.get();
  config.hooks.applySkin = [main](const std::string& skin) { return main->UseSkin(skin); };
  config.hooks.translateMainWindow = [main] { TranslateForm(main); };
  config.hooks.afterClose = [main] { main->UpdateMsgTypeDisplayClick(); };
  config.hooks.activateMainWindow = [main] { main->FormActivate(); };
  config.hooks.sending = [main] { return main->lSending->isVisibleTo(main); };
  if (auto* messages = dynamic_cast<MessagesTab*>(config.Page(ConfigForm::kMessages)))
    // Resubmit to edit: the record's type and lines go to the phone's display.
    messages->hooks.editInMainWindow = [main](int type, const std::vector<std::string>& lines) {
      main->CheckType(static_cast<MsgType>(type));
      std::string text;
      for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
      main->mText->setPlainText(platform::AnsiToQString(text));
      main->raise();
      main->activateWindow();
    };
  // Reading a phone, and importing an address-book file, show their progress
  // in the status window.
  if (SMSReceiver) SMSReceiver->SetStatusWindow(status_.get());
  config_->AddressBook().SetStatusWindow(status_.get());
}

ProgramWindows::~ProgramWindows() {
  if (SMSReceiver) SMSReceiver->SetStatusWindow(nullptr);
}

void ProgramWindows::Connect(SendQueue& queue, OutboxReports& reports) {
  reports.SetMessageList(&config_->Config());
  sendForm_->observer = &reports;
  queue.SetLabelHook([this](SendingLabel state, const std::string& text) { mainForm_->ShowSendingLabel(state, text); });
}

void ProgramWindows::Show() {
  testhooks::QuitAfterFirstPaint(mainForm_.get());
  mainForm_->show();
  mainForm_->activateWindow();
  // Without a window manager no activation may come: the first one runs anyway.
  QTimer::singleShot(0, mainForm_.get(), [this] {
    if (!mainForm_->activatedOnce) mainForm_->FormActivate();
  });
}
