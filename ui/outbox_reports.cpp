#include "ui/outbox_reports.h"

#include "common/language.h"
#include "platform/ui_services.h"

void OutboxReports::ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                                        const std::string& receipt) {
  if (list_) list_->ShowMsgChangeInList(id, state, folder, receipt);
}

void OutboxReports::ShowSendFailure(const std::string& /*id*/, const std::string& receipt) {
  platform::Ui().Beep();
  platform::Ui().MessageBox(owner_, GetMsgText("m154"), receipt, platform::kBoxIconError, 0);
}
