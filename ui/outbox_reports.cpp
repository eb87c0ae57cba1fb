/*
 * Turns the send queue's reports into what the user sees. Each change of a record's state is
 * passed on to the message list when one is set. A failed send, a message that may have been sent
 * and a sent message that could not be filed each open a box through the platform's UI services.
 * Only the failure box opens over the owner window; the other two open with no owner.
 */
#include "ui/outbox_reports.h"

#include "common/language.h"
#include "platform/ui_services.h"

void OutboxReports::ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                                        const std::string& receipt) {
  // With no list set, a change of state is shown nowhere.
  if (list_) list_->ShowMsgChangeInList(id, state, folder, receipt);
}

void OutboxReports::ShowSendFailure(const std::string& /*id*/, const std::string& receipt) {
  platform::Ui().Beep();
  platform::Ui().MessageBox(owner_, GetMsgText("m154"), receipt, platform::kBoxIconError, 0);
}

void OutboxReports::ShowMayHaveBeenSent(const std::string& /*id*/, const std::string& receipt) {
  platform::Ui().Beep();
  platform::Ui().MessageBox(nullptr, GetMsgText("msgMayHaveBeenSentState", "May have been sent"), receipt,
                            platform::kBoxIconWarning, 0);
}

void OutboxReports::ShowSentNotFiled(const std::string& /*id*/, const std::string& receipt) {
  // The box shows the receipt first, then the explanation after a blank line, and unlike the two
  // boxes above it does not beep.
  platform::Ui().MessageBox(nullptr, GetMsgText("m153"),
                            receipt + "\n\n" +
                                GetMsgText("msgSentNotFiled",
                                           "The message was sent, but it could not be filed under Sent, as the "
                                           "message store cannot be written (the log says why). It is filed there "
                                           "once the store can be written: do not send it again."),
                            platform::kBoxIconWarning, 0);
}
