#pragma once
// What the add-in keeps for as long as it is loaded: the count of its live
// objects and server locks (for DllCanUnloadNow), the module-wide reference
// to the connected application (which the send form reads its contacts
// through), the services, and the one send form.
#include <QPointer>
#include <memory>
#include <vector>

#include "addin/addin_services.h"
#include "addin/host/command_bars.h"
#include "addin/host/object_model.h"
#include "addin/recipient_list.h"
#include "addin/send_form.h"

namespace dorvane {

class AddinModule {
 public:
  static AddinModule& Instance();

  void ObjectCreated() { ++objects_; }
  void ObjectDestroyed() { --objects_; }
  void LockServer(bool lock) { locks_ += lock ? 1 : -1; }
  // No live object, no lock, no send form, no send waiting and no program
  // left running after a time-out. When true, lets go of what it kept.
  bool CanUnload();

  void SetApplication(std::shared_ptr<mailclient::Application> application) { application_ = std::move(application); }
  std::shared_ptr<mailclient::Application> Application() const { return application_; }
  AddinServices& Services() { return services_; }

  // Shows the send form without making it modal, creating and filling it
  // when there is none.
  void ShowSendForm();
  // The send form's recipient entries: those of the open form, or read
  // afresh from the contacts when there is none.
  std::vector<RecipientEntry> Recipients();
  SendSMS* Form() const;
  mailclient::FacePicture Face() const;

 private:
  AddinModule();

  int objects_ = 0;
  int locks_ = 0;
  std::shared_ptr<mailclient::Application> application_;
  AddinServices services_;
  QPointer<SendSMS> form_;
};

}  // namespace dorvane
