#include "app/program_windows.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <functional>
#include <QTimer>

#include "app/test_hooks.h"
#include "common/globals.h"
#include "common/session_log.h"
#include "encoding/bitmap_image.h"
#include "engine/queue/message_text_lines.h"
#include "storage/records.h"
#include "engine/phone/sms_receiver.h"
#include "platform/qt_text.h"
#include "storage/service_queries.h"
#include "ui/addressbook/address_book_windows.h"
#include "ui/config/config_form.h"
#include "ui/messages/messages_tab.h"
#include "ui/program_data.h"
#include "ui/status/status_form.h"

namespace {

// Runs a call once, from the event loop, after the window's first paint.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget* window, std::function<void()> call) : QObject(window), call_(std::move(call)) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), call_);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> call_;
};

}  // namespace

ProgramWindows::ProgramWindows(PhoneStart phone)
    : mainForm_(std::make_unique<MainForm>(nullptr, std::move(phone))) {
  MainForm::Hooks& hooks = mainForm_->hooks;
  hooks.showSendDialog = [this](const Composition& composition) {
    WhenMade([this, composition] {
      sendForm_->Execute(composition, IsInternetGateway(SystemConfig.SMSCentral, SystemConfig.LinkType));
    });
  };
  hooks.showAbout = [this] { WhenMade([this] { about_->exec(); }); };
  hooks.showConfiguration = [this] { WhenMade([this] { config_->ShowConfiguration(mainForm_.get()); }); };
  hooks.closeConfiguration = [this] {
    if (config_) config_->CloseConfiguration();  // a window never made is not open
  };
  // Not a reason to make the configuration window before the phone is
  // painted: one made later gets its captions as it is made.
  hooks.translateListCaptions = [this] {
    if (config_) config_->TranslateListCaptions();
  };
  hooks.firstStartWizard = [this] { WhenMade([this] { config_->RunFirstStartWizard(); }); };
  hooks.refillConfiguration = [this] { WhenMade([this] { config_->Refill(); }); };
}

void ProgramWindows::WhenMade(std::function<void()> use) {
  if (making_) {
    // Making them waits with events flowing (the first listing may wait for
    // a gateway's page): a key pressed meanwhile is served once they exist.
    waitingUses_.push_back(std::move(use));
    return;
  }
  MakeTheOtherWindows();
  use();
}

void ProgramWindows::MakeTheOtherWindows() {
  if (made_ || making_) return;
  making_ = true;
  try {
    BuildTheOtherWindows();
  } catch (...) {
    making_ = false;  // a later key tries again
    throw;
  }
  making_ = false;
  made_ = true;
  // In the order pressed; a use may wait with events flowing and add another.
  while (!waitingUses_.empty()) {
    const std::function<void()> use = std::move(waitingUses_.front());
    waitingUses_.erase(waitingUses_.begin());
    use();
  }
}

void ProgramWindows::BuildTheOtherWindows() {
  // Not in front of the phone's first paint; read as a regular file by its
  // own format's reader (a QIcon of the path would ask every image plugin).
  QImage icon;
  std::string iconError;
  if (LoadImageFile(ProgramDataDir() + "desktop/velmira.png", icon, iconError))
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(std::move(icon))));
  else
    SessionLog(0, "The program's icon cannot be loaded: " + iconError);
  MainForm* main = mainForm_.get();
  sendForm_ = std::make_unique<SendForm>(main);
  config_ = std::make_unique<ConfigWindows>();
  about_ = std::make_unique<AboutForm>(main);
  status_ = std::make_unique<StatusForm>();
  sendForm_->boxOwner = main;
  sendForm_->observer = reports_;
  if (reports_) reports_->SetMessageList(&config_->Config());

  ConfigForm& config = config_->Config();
  config.hooks.applySkin = [main](const std::string& skin) { return main->UseSkin(skin); };
  config.hooks.translateMainWindow = [main] { main->Retranslate(); };
  config.hooks.afterClose = [main] { main->UpdateMsgTypeDisplayClick(); };
  config.hooks.activateMainWindow = [main] { main->FormActivate(); };
  config.hooks.sending = [main] { return main->lSending->isVisibleTo(main); };
  // The credits are read while the status window says so.
  StatusForm* status = status_.get();
  config.hooks.showStatus = [status] {
    status->Show();
    QCoreApplication::processEvents();  // its showing and activation clear the line first
    status->SetLine("Reading credits, please wait ...");
  };
  config.hooks.closeStatus = [status] { status->Close(); };
  if (auto* messages = dynamic_cast<MessagesTab*>(config.Page(ConfigForm::kMessages)))
    // Resubmit to edit: the record's type and lines go to the phone's display.
    messages->hooks.editInMainWindow = [main](int type, const std::vector<std::string>& lines) {
      main->CheckType(static_cast<MsgType>(type));
      main->mText->setPlainText(platform::AnsiToQString(JoinMessageTextLines(lines, "\n")));
      main->raise();
      main->activateWindow();
    };
  // Reading a phone, and importing an address-book file, show their progress
  // in the status window.
  if (SMSReceiver) SMSReceiver->SetStatusWindow(status_.get());
  config_->AddressBook().SetStatusWindow(status_.get());
  config_->TranslateListCaptions();
}

ProgramWindows::~ProgramWindows() {
  if (SMSReceiver) SMSReceiver->SetStatusWindow(nullptr);
}

void ProgramWindows::Connect(SendQueue& queue, OutboxReports& reports) {
  reports_ = &reports;
  reports.SetBoxOwner(mainForm_.get());  // a failure box opens over the phone
  if (config_) {
    reports.SetMessageList(&config_->Config());
    sendForm_->observer = &reports;
  }
  queue.SetLabelHook([this](SendingLabel state, const std::string& text) { mainForm_->ShowSendingLabel(state, text); });
}

void ProgramWindows::Show() {
  testhooks::QuitAfterFirstPaint(mainForm_.get());
  new AfterFirstPaint(mainForm_.get(), [this] { MakeTheOtherWindows(); });
  // Frame and shape first: switching them on a shown window makes it anew,
  // which races with the window manager's handling of its first map.
  mainForm_->ApplyStartSkin();
  mainForm_->show();
  mainForm_->activateWindow();
  // Without a window manager no activation may come: the first one runs anyway.
  QTimer::singleShot(0, mainForm_.get(), [this] {
    if (!mainForm_->activatedOnce) mainForm_->FormActivate();
  });
}
