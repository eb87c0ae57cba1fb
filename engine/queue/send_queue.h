#pragma once
// The send queue: the Outbox pass that sends every queued record of the
// message store through the configured link and files it under "Sent" or
// "Failed", and the idle poll that starts a pass when the store changed.
//
// Records are claimed by compare-and-set (msQueued -> msSending) and every
// pass of every process holds the pass lock while it runs, so no record is
// sent twice. A record found in msSending was left by a process that died
// mid-send: the hand-over marks (storage/hand_over_marks.h) tell whether a
// peer may have it. One that never left is put back and sent; one that left
// is filed "may have been sent" and never resent on its own.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/queue/send_queue_sender.h"
#include "engine/queue/outbox_store.h"

// Receives every change of a record's state after it is stored (the
// configuration window's message list implements it), and a failed send of
// an interactive run (the windows decide how the user is told). The queue
// never calls it in a command-line run.
class MsgChangeObserver {
 public:
  virtual ~MsgChangeObserver() = default;
  virtual void ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                                   const std::string& receipt) = 0;
  virtual void ShowSendFailure(const std::string& /*id*/, const std::string& /*receipt*/) {}
  // A send of an interactive run that may have reached the recipient, and
  // one that went out but could not be filed under "Sent".
  virtual void ShowMayHaveBeenSent(const std::string& /*id*/, const std::string& /*receipt*/) {}
  virtual void ShowSentNotFiled(const std::string& /*id*/, const std::string& /*text*/) {}
};

// How the run uses the queue: a command-line run reports to no window and
// logs each failure instead.
struct QueueMode {
  bool commandLine = false;
};

// The main window's status label "lSending".
enum class SendingLabel { Hidden, Sending, Sent, Failed, Normal };
using SendingLabelHook = std::function<void(SendingLabel state, const std::string& text)>;

// What a pass did.
enum class SendOutcome { None, Sent, Failed, MayHaveBeenSent };
struct OutboxPassResult {
  bool lockBusy = false;  // another pass runs (this or another process): nothing was done
  int handled = 0;        // records sent, failed, put back or filed as interrupted
  bool comeBack = false;  // a queued record is left that this pass did not handle
  SendOutcome last = SendOutcome::None;  // how the last record sent or failed came out
  // Why the pass could not do its work (logged already): the pass lock
  // cannot be used, or a record could not be filed because the store
  // refuses the write. Passes cannot help then; a caller stops repeating them.
  std::string error;
  // Records that went out but could not be filed under "Sent"; each is noted
  // (storage/sent_not_filed.h) so a later pass files it there.
  std::vector<std::string> sentNotFiled;
  int ToInt() const { return comeBack ? 1 : 0; }
};

class SendQueue {
 public:
  explicit SendQueue(OutboxSender& sender, QueueMode mode = {});
  ~SendQueue();
  SendQueue(const SendQueue&) = delete;
  SendQueue& operator=(const SendQueue&) = delete;

  void SetObserver(MsgChangeObserver* observer) { observer_ = observer; }
  void SetLabelHook(SendingLabelHook hook) { label_ = std::move(hook); }

  // One pass over the Outbox.
  OutboxPassResult SendOutbox();

  // Resolves the recipient and the configured service, then dispatches.
  bool SendMsgToRecipient(const std::string& recipient, const std::string& id,
                          const std::string& messageText, int msgType,
                          const std::string& pictureText);
  bool SendThroughLink(const OutboxService& service, const std::string& number,
                       const std::string& messageText, int msgType,
                       const std::string& pictureText);

  // The message and picture texts that a record's lines give.
  struct Texts {
    std::string message, picture;
  };
  static Texts RecordTexts(const OutboxConfig& config, bool internetGateway, bool multiLineService,
                           int msgType, const std::vector<std::string>& lines, int partIndex,
                           bool directLinkMode);

 private:
  // True when the record was handled; false when it was left alone, or when
  // it could not be filed (result.error then says why).
  bool HandleRecord(const OutboxCandidate& candidate, OutboxPassResult& result);
  // A record left in msSending by a run that died: filed under "Sent" when
  // it was noted as sent but not filed; put back and sent when no part of it
  // was handed over unanswered; else filed "may have been sent".
  bool HandleLeftSending(const OutboxCandidate& candidate, OutboxPassResult& result);
  // Notes the hand-over of the record being sent (the sender's hook).
  void NoteHandOver();
  // Drops the marks of records that are neither queued nor being sent.
  void DropStaleMarks();
  // The serial device the configured link sends through (the phone's
  // port, or the modem's for a dial-up centre); empty for a gateway.
  std::string SerialDeviceOfPass() const;
  // A record that must not be sent: logged, and its result text says why.
  bool RefuseRecord(const std::string& reason, const std::string& id);
  // Files the record; on failure logs it (once per record) and sets result.error.
  bool File(const std::string& id, int state, const std::string& folder, const std::string& receipt,
            OutboxPassResult& result);
  void EndPicture();
  void ForgetVanishedPicture();
  void Label(SendingLabel state, const std::string& text);
  void Report(const std::string& id, int state, const std::string& folder,
              const std::string& receipt);

  OutboxSender& sender_;
  QueueMode mode_;
  OutboxConfig config_;
  bool sendDelayPending_ = false;  // a send went before: the next serial send waits first
  MsgChangeObserver* observer_ = nullptr;
  SendingLabelHook label_;
  std::string pictureInProgress_;  // the picture whose next part is due on a serial link
  // The send under way, for the hand-over mark: the record, the part it
  // hands over (1 for every message but a picture's) and the reference.
  struct HandOver {
    std::string id;
    int part = 1;
    int ref = 0;
    bool picturePart = false;
  } handOver_;
  std::vector<std::string> previousLinks_;  // the links the pass's last record used
  std::set<std::string> unfiled_;  // records whose filing failed, logged once each
  std::string lockErrorLogged_;    // the unusable pass lock, logged once
};
