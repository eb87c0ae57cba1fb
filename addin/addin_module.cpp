/*
 * Holds the add-in's single module state in a function-local static and decides when the library
 * may unload. It counts live objects and server locks, and checks whether the send form is open or
 * still sending. Only when nothing is live does it drop the closed form, the services' kept
 * application and its own reference. The send form is created on demand and reused while it is not
 * closing.
 */
#include "addin/addin_module.h"

#include "addin/button_face.h"
#include "addin/message_box.h"
#include "addin/process_wait.h"

namespace dorvane {

AddinModule& AddinModule::Instance() {
  static AddinModule module;
  return module;
}

AddinModule::AddinModule()
    : services_("", ShowAddinMessage, [this] { return application_; }) {}

bool AddinModule::CanUnload() {
  const bool formOpen = form_ && !form_->Closing();
  const bool sending = services_.SendsWaiting() > 0 || (form_ && form_->Presenter().Sending());
  if (objects_ > 0 || locks_ > 0 || formOpen || sending || ReapAbandonedPrograms() > 0) return false;
  delete form_.data();  // a closed form not yet gone
  services_.ReleaseApplication();
  application_.reset();
  return true;
}

void AddinModule::ShowSendForm() {
  if (!form_ || form_->Closing()) {
    std::vector<RecipientEntry> entries;
    if (application_) entries = ReadRecipients(*application_);
    form_ = new SendSMS(std::move(entries), services_);
  }
  form_->show();
  form_->raise();
  form_->activateWindow();
}

std::vector<RecipientEntry> AddinModule::Recipients() {
  if (form_ && !form_->Closing()) return form_->Presenter().Entries();
  return application_ ? ReadRecipients(*application_) : std::vector<RecipientEntry>{};
}

SendSMS* AddinModule::Form() const { return form_.data(); }

mailclient::FacePicture AddinModule::Face() const { return ToFacePicture(ButtonFaceImage()); }

}  // namespace dorvane
