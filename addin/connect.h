#pragma once
// The add-in object Connect (one per connection) and its class factory.
// Connect handles the connection and disconnection of the mail client,
// listens to the application's Startup (places the "&SMS" button) and
// Reminder (the reminder trigger), and to the button's Click (shows the
// send form).
#include <atomic>
#include <memory>

#include "addin/host/com_server.h"
#include "addin/host/command_bars.h"
#include "addin/host/object_model.h"

namespace dorvane {

class Connect final : public comhost::AddinConnection,
                      public mailclient::ApplicationEvents,
                      public mailclient::ButtonEvents {
 public:
  Connect();
  Connect(const Connect&) = delete;
  Connect& operator=(const Connect&) = delete;

  comhost::HResult QueryInterface(const comhost::Guid& iid, void** out) override;
  uint32_t AddRef() override;
  uint32_t Release() override;

  comhost::HResult OnConnection(std::shared_ptr<mailclient::Application> application, int connectMode,
                                comhost::AddInInstance& addInInst) override;
  comhost::HResult OnDisconnection(int removeMode) override;
  comhost::HResult OnAddInsUpdate() override { return comhost::kOk; }
  comhost::HResult OnStartupComplete() override { return comhost::kOk; }
  comhost::HResult OnBeginShutdown() override { return comhost::kOk; }

  mailclient::Result Startup() override;
  mailclient::Result Reminder(mailclient::Item& item) override;
  mailclient::Result Click(mailclient::CommandBarControl& control, bool& cancelDefault) override;

 private:
  ~Connect();
  void StartInterface(std::shared_ptr<mailclient::Application> application);
  void StopInterface();

  std::atomic<uint32_t> references_{1};
  std::shared_ptr<mailclient::Application> myOutlook_;
  int outlookCookie_ = 0;
  std::shared_ptr<mailclient::CommandBarControl> oSMSMenu_;
  int menuCookie_ = 0;
};

// The class factory of Connect (one for the library).
comhost::ClassFactory& ConnectFactory();

}  // namespace dorvane
