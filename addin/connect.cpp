/*
 * Implements the add-in object's reference counting, its connection callbacks and its event
 * handlers, plus the library's single class factory. Connecting subscribes to the application's
 * events and hands the application to the module; disconnecting undoes both. Startup places the
 * button and subscribes to its clicks; Reminder and Click go through the module's services. Every
 * handler catches all exceptions, so no error reaches the host. Each Connect raises the module's
 * object count while it lives, which DllCanUnloadNow consults.
 */
#include "addin/connect.h"

#include <exception>

#include "addin/addin_module.h"
#include "addin/reminder_trigger.h"
#include "addin/toolbar_button.h"

namespace dorvane {

Connect::Connect() { AddinModule::Instance().ObjectCreated(); }

Connect::~Connect() {
  // Our sinks' code goes away with us.
  try {
    if (oSMSMenu_ && menuCookie_) oSMSMenu_->Unadvise(menuCookie_);
    if (myOutlook_ && outlookCookie_) myOutlook_->Unadvise(outlookCookie_);
  } catch (...) {
  }
  AddinModule::Instance().ObjectDestroyed();
}

comhost::HResult Connect::QueryInterface(const comhost::Guid& iid, void** out) {
  if (!out) return comhost::kPointer;
  // Only the unknown and the add-in connection identities are answered; any other iid gets a null
  // out and kNoInterface.
  if (iid == comhost::kIidUnknown || iid == comhost::kIidAddinConnection) {
    *out = static_cast<comhost::AddinConnection*>(this);
    AddRef();
    return comhost::kOk;
  }
  *out = nullptr;
  return comhost::kNoInterface;
}

uint32_t Connect::AddRef() { return ++references_; }

uint32_t Connect::Release() {
  const uint32_t left = --references_;
  // The count starts at 1 in the constructor, so a Release that balances the creator's reference
  // deletes the object.
  if (left == 0) delete this;
  return left;
}

comhost::HResult Connect::OnConnection(std::shared_ptr<mailclient::Application> application, int /*connectMode*/,
                                       comhost::AddInInstance& addInInst) {
  try {
    (void)addInInst.ProgId();  // read, as the add-in always has; not used further
  } catch (...) {
  }
  StartInterface(std::move(application));
  return comhost::kOk;
}

comhost::HResult Connect::OnDisconnection(int /*removeMode*/) {
  StopInterface();
  return comhost::kOk;
}

void Connect::StartInterface(std::shared_ptr<mailclient::Application> application) {
  // Errors are ignored throughout.
  AddinModule& module = AddinModule::Instance();
  try {
    // A repeated connection first unsubscribes from the previous application, so the object is
    // never subscribed to two at once.
    if (myOutlook_ && outlookCookie_) myOutlook_->Unadvise(outlookCookie_);
    outlookCookie_ = 0;
    myOutlook_ = application;
    if (myOutlook_) outlookCookie_ = myOutlook_->Advise(this);
  } catch (...) {
  }
  // The module gets the application even if subscribing threw, so the send form and Sent Items can
  // still reach it.
  module.SetApplication(application);
  try {
    module.Services().WriteSessionLog("Outlook interface started", false);
  } catch (...) {
  }
}

void Connect::StopInterface() {
  AddinModule& module = AddinModule::Instance();
  try {
    if (myOutlook_ && outlookCookie_) myOutlook_->Unadvise(outlookCookie_);
  } catch (...) {
  }
  outlookCookie_ = 0;
  myOutlook_.reset();
  // With the module's reference cleared, a send form created afterwards starts with no entries,
  // and Recipients returns none while no form is open.
  module.SetApplication(nullptr);
  try {
    module.Services().WriteSessionLog("Outlook interface stopped", false);
  } catch (...) {
  }
}

mailclient::Result Connect::Startup() {
  try {
    if (!myOutlook_) return mailclient::kOk;
    AddinModule& module = AddinModule::Instance();
    auto button = AddSMSMenuButton(*myOutlook_, module.Face(), module.Services());
    if (!button) return mailclient::kOk;
    // A repeated Startup replaces the button, unsubscribing from the previous one first.
    if (oSMSMenu_ && menuCookie_) oSMSMenu_->Unadvise(menuCookie_);
    oSMSMenu_ = button;
    menuCookie_ = oSMSMenu_->Advise(this);
    return mailclient::kOk;
  } catch (...) {
    return mailclient::kOk;  // placing the button fails quietly
  }
}

mailclient::Result Connect::Reminder(mailclient::Item& item) {
  try {
    AddinModule& module = AddinModule::Instance();
    // The recipients come through a callback that asks the module when it is called, taking the
    // open form's entries when there is one.
    return HandleReminder(item, module.Services(), [&module] { return module.Recipients(); });
  } catch (...) {
    return mailclient::kFailed;
  }
}

mailclient::Result Connect::Click(mailclient::CommandBarControl& /*control*/, bool& /*cancelDefault*/) {
  try {
    AddinModule& module = AddinModule::Instance();
    module.Services().WriteSessionLog("Outlook form displayed", false);
    module.ShowSendForm();
    return mailclient::kOk;
  } catch (...) {
    return mailclient::kFailed;
  }
}

namespace {

class Factory final : public comhost::ClassFactory {
 public:
  comhost::HResult QueryInterface(const comhost::Guid& iid, void** out) override {
    if (!out) return comhost::kPointer;
    if (iid == comhost::kIidUnknown || iid == comhost::kIidClassFactory) {
      *out = static_cast<comhost::ClassFactory*>(this);
      AddRef();
      return comhost::kOk;
    }
    *out = nullptr;
    return comhost::kNoInterface;
  }
  // The factory lives as long as the library: its count only keeps the
  // server locked while the host holds it.
  uint32_t AddRef() override {
    AddinModule::Instance().LockServer(true);
    return 2;
  }
  uint32_t Release() override {
    AddinModule::Instance().LockServer(false);
    return 1;
  }
  comhost::HResult CreateInstance(comhost::Unknown* outer, const comhost::Guid& iid, void** out) override {
    if (!out) return comhost::kPointer;
    *out = nullptr;
    if (outer) return comhost::kNoAggregation;
    Connect* connect = new Connect;
    // Counts: new gives 1, a successful QueryInterface 2, and the Release below 1. When the query
    // fails, the count goes from 1 to 0 and the object is deleted.
    const comhost::HResult r = connect->QueryInterface(iid, out);
    connect->Release();  // the interface handed out holds the only reference
    return r;
  }
  comhost::HResult LockServer(bool lock) override {
    AddinModule::Instance().LockServer(lock);
    return comhost::kOk;
  }
};

}  // namespace

comhost::ClassFactory& ConnectFactory() {
  // A function-local static, so the factory is built on the first request and never deleted.
  static Factory factory;
  return factory;
}

}  // namespace dorvane
