#pragma once
// What an interactive run shows of the Outbox pass: a failed send beeps and
// shows its result text in an error box (through UiServices), and every
// change of a record's state goes on to the message list when one is set.
#include <string>

#include "engine/queue/send_queue.h"

class OutboxReports : public MsgChangeObserver {
 public:
  // The configuration window's message list, or none (nullptr).
  void SetMessageList(MsgChangeObserver* list) { list_ = list; }
  // The window the error boxes open over (the phone), or none.
  void SetBoxOwner(void* owner) { owner_ = owner; }

  void ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                           const std::string& receipt) override;
  void ShowSendFailure(const std::string& id, const std::string& receipt) override;
  // A warning, not a failure: the message may be the recipient's already.
  void ShowMayHaveBeenSent(const std::string& id, const std::string& receipt) override;
  void ShowSentNotFiled(const std::string& id, const std::string& receipt) override;

 private:
  MsgChangeObserver* list_ = nullptr;
  void* owner_ = nullptr;
};
