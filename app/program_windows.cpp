#include "app/program_windows.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app/test_hooks.h"
#include "common/globals.h"
#include "storage/records.h"
#include "storage/service_queries.h"
#include "ui/program_data.h"

ProgramWindows::ProgramWindows()
    : mainForm_(std::make_unique<MainForm>()),
      sendForm_(std::make_unique<SendForm>(mainForm_.get())),
      about_(std::make_unique<AboutForm>(mainForm_.get())) {
  QApplication::setWindowIcon(QIcon(QString::fromStdString(ProgramDataDir() + "desktop/velmira.png")));
  sendForm_->boxOwner = mainForm_.get();
  MainForm::Hooks& hooks = mainForm_->hooks;
  hooks.showSendDialog = [this](const Composition& composition) {
    sendForm_->Execute(composition, IsInternetGateway(SystemConfig.SMSCentral, SystemConfig.LinkType));
  };
  hooks.showAbout = [this] { about_->exec(); };
}

ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::Connect(SendQueue& queue, MsgChangeObserver& reports) {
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
