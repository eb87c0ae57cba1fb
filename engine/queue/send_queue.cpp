#include "engine/queue/send_queue.h"

#include <memory>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "engine/gateways/gateway_account.h"
#include "engine/link_spacing.h"
#include "engine/queue/message_lines.h"
#include "engine/queue/message_text_lines.h"
#include "engine/queue/pass_lock.h"
#include "storage/recipient_number.h"
#include "platform/core/file_util.h"
#include "platform/wait.h"
#include "storage/records.h"
#include "storage/hand_over_marks.h"
#include "storage/sent_not_filed.h"
#include "storage/service_queries.h"

namespace {

const int kReceiptSize = 255;
const int kFailureLabelColourPause = 500;
const int kPictureParts = 3;

// The result text of a message that may have reached its recipient: the
// head first, then the reason.
std::string MayHaveBeenSentText(const std::string& reason) {
  return GetMsgText("msgMayHaveBeenSent", "May have been sent: do not send it again.") + " " + reason;
}

// Which parts of a picture went, for its result text: "" for a message of
// one part.
std::string PartsText(int parts) {
  if (parts <= 0) return "";
  return GetMsgText("msgPicturePartsHandedOver", "Picture parts handed over:") + " " +
         (parts == 1 ? std::string("1") : "1-" + std::to_string(parts)) + " / " + std::to_string(kPictureParts);
}


std::string JoinEach(const std::vector<std::string>& lines, const std::string& after) {
  std::string text;
  for (const auto& line : lines) text += line + after;
  return text;
}

}  // namespace

SendQueue::SendQueue(OutboxSender& sender, QueueMode mode) : sender_(sender), mode_(mode) {
  sender_.SetHandOverHook([this] { NoteHandOver(); });
}

SendQueue::~SendQueue() { sender_.SetHandOverHook(nullptr); }

void SendQueue::NoteHandOver() {
  if (handOver_.id.empty()) return;
  // The first part of a picture takes its reference: the next picture gets the next one.
  const std::optional<int> nextRef =
      handOver_.picturePart && handOver_.part == 1 ? std::optional<int>(handOver_.ref % 255 + 1) : std::nullopt;
  if (!MarkHandedOver(handOver_.id, handOver_.part, handOver_.ref, nextRef))
    SessionLog(0, "The hand-over of the message " + handOver_.id + " cannot be noted: " + platform::LastFileError());
}

void SendQueue::DropStaleMarks() {
  for (const std::string& id : MarkedIds()) {
    int state = 0;
    if (!outbox_store::StateOf(id, state) || (state != msQueued && state != msSending)) ClearHandOverMark(id);
  }
}

void SendQueue::Label(SendingLabel state, const std::string& text) {
  if (label_) label_(state, text);
}

void SendQueue::Report(const std::string& id, int state, const std::string& folder,
                       const std::string& receipt) {
  if (observer_ && !mode_.commandLine) observer_->ShowMsgChangeInList(id, state, folder, receipt);
}

SendQueue::Texts SendQueue::RecordTexts(const OutboxConfig& config, bool internetGateway,
                                        bool multiLineService, int msgType,
                                        const std::vector<std::string>& lines, int partIndex,
                                        bool directLinkMode) {
  const size_t n = lines.size();
  if (n == 0) return {};
  // A text's lines by the one rule that stored them: the line end between
  // lines, none after the last, nothing after a line that goes on.
  const bool text = msgType == mtText || msgType == mtFlash || msgType == mtWAPDownload;
  const bool singleLine = config.linkType == ltModem && !multiLineService;
  if (text) return {JoinMessageTextLines(lines, singleLine ? " " : "\r\n"), ""};
  if (n == 1) return {lines[0], ""};
  if (singleLine) return {JoinEach(lines, " "), ""};
  switch (msgType) {
    case mtRingTone:
    case mtLogo:
    case mtGroupLogo:
      return {JoinEach(lines, ""), ""};
    case mtPicture:
      if (internetGateway) {
        const PictureTexts picture = GatewayPictureTexts(lines);
        return {picture.data, picture.text};
      }
      return {partIndex >= 0 && static_cast<size_t>(partIndex) < n ? lines[partIndex] : "",
              directLinkMode && n >= 4 ? lines[3] : ""};
    default:
      return {};
  }
}

OutboxPassResult SendQueue::SendOutbox() {
  OutboxPassResult result;
  OutboxPassLock lock(ApplicationDir);
  if (lock.Unusable()) {
    // No pass can ever take it: waiting for it would never end.
    result.error = "No message can be sent: " + lock.Error();
    if (lockErrorLogged_ != result.error) SessionLog(0, result.error);
    lockErrorLogged_ = result.error;
    return result;
  }
  if (!lock.Held()) {
    result.lockBusy = true;
    result.comeBack = true;
    return result;
  }
  lockErrorLogged_.clear();
  // The pauses the pass owes its links are stored once, before the lock goes.
  link_spacing::Batch spacing;
  previousLinks_.clear();
  sendDelayPending_ = false;
  config_ = outbox_store::CurrentConfig();
  // A pass through a serial port has that port for its whole run; one
  // through a gateway leaves every port to a phone synchronisation.
  std::unique_ptr<SerialPortLock> port;
  if (const std::string device = SerialDeviceOfPass(); !device.empty()) {
    port = std::make_unique<SerialPortLock>(ApplicationDir, device);
    if (port->Unusable()) {
      result.error = "No message can be sent: " + port->Error();
      if (lockErrorLogged_ != result.error) SessionLog(0, result.error);
      lockErrorLogged_ = result.error;
      return result;
    }
    if (!port->Held()) {
      result.lockBusy = true;
      result.comeBack = true;
      return result;
    }
  }
  ForgetVanishedPicture();
  DropStaleMarks();
  // Only the records waiting or left in the sending state, from the store's
  // index and state entries: sent and received ones cost nothing here. The
  // claim re-reads each record under the lock before it is sent.
  for (const OutboxCandidate& candidate : outbox_store::Candidates()) {
    // A quit leaves what is still queued as it is.
    if (AppTerminating) break;
    // A record that cannot be filed is not handled: counting it would make
    // the caller come back for it for ever.
    if (candidate.state == msSending) {
      // Every pass holds the pass lock, so no one is sending this record now.
      if (HandleLeftSending(candidate, result)) ++result.handled;
    } else if (HandleRecord(candidate, result)) {
      ++result.handled;
    }
    platform::ProcessPendingEvents();
  }
  Label(SendingLabel::Hidden, "");
  // A queued record left now was put back (a picture part still to come) or
  // queued while the pass ran: the caller comes back for it.
  result.comeBack = outbox_store::AnyQueued();
  return result;
}

std::string SendQueue::SerialDeviceOfPass() const {
  if (config_.linkType == ltDirectLink) return config_.mobilePort;
  OutboxService service;
  std::string error;
  if (!outbox_store::ReadService(config_.smsCentral, service, error)) return "";
  return service.protocol == spXIO || service.protocol == spUCP ? config_.commPort : "";
}

void SendQueue::EndPicture() {
  sender_.SetPartIndex(0);
  pictureInProgress_.clear();
}

void SendQueue::ForgetVanishedPicture() {
  if (pictureInProgress_.empty()) return;
  int state = 0;
  if (outbox_store::StateOf(pictureInProgress_, state) && state == msQueued) return;
  // Deleted or resubmitted meanwhile: the next picture starts at its first part.
  pictureInProgress_.clear();
  sender_.SetPartIndex(0);
}

bool SendQueue::File(const std::string& id, int state, const std::string& folder,
                     const std::string& receipt, OutboxPassResult& result) {
  std::string why;
  if (outbox_store::FileRecord(id, state, folder, receipt, why)) {
    unfiled_.erase(id);
    return true;
  }
  const std::string error = "The message " + id + " cannot be filed under " + folder + ": " + why;
  if (unfiled_.insert(id).second) SessionLog(0, error);
  if (result.error.empty()) result.error = error;
  return false;
}

bool SendQueue::HandleLeftSending(const OutboxCandidate& candidate, OutboxPassResult& result) {
  const std::string& id = candidate.id;
  if (const std::optional<std::string> receipt = SentNotFiledReceipt(id)) {
    // It went out; only its filing failed then.
    if (!File(id, msSent, folders::kSent, *receipt, result)) return false;
    ForgetSentNotFiled(id);
    SessionLog(0, "The message " + id + " was sent before; it is filed under Sent now");
    Report(id, msSent, folders::kSent, *receipt);
    return true;
  }
  const std::optional<HandOverMark> mark = HandOverMarkOf(id);
  if (!mark || mark->status == HandOverMark::Status::PartsAccepted) {
    // Claimed, and nothing of it left unanswered: no peer has more than the
    // parts it accepted. It goes back to the queue and out once.
    if (!outbox_store::ClaimRecord(id, msSending, msQueued)) {
      // Gone or changed meanwhile needs nothing; a store that refuses the write is an error.
      int state = 0;
      const std::string why = platform::LastFileError();
      if (!outbox_store::StateOf(id, state) || state != msSending) return false;
      const std::string error = "The message " + id + " cannot be put back in the Outbox: " + why;
      if (unfiled_.insert(id).second) SessionLog(0, error);
      if (result.error.empty()) result.error = error;
      return false;
    }
    unfiled_.erase(id);
    SessionLog(0, "The message " + id + " was not handed over before its run ended; it is sent now");
    Report(id, msQueued, folders::kOutbox, "");
    HandleRecord(OutboxCandidate{id, msQueued, candidate.type}, result);
    return true;
  }
  std::string reason = GetMsgText("msgSendInterruptedAfterHandOver",
                                  "The run that sent it ended after the message was handed over, before its answer came.");
  if (candidate.type == mtPicture && mark->ref != 0) reason += " " + PartsText(mark->parts);
  const std::string text = LeftText(MayHaveBeenSentText(reason), kReceiptSize);
  if (unfiled_.count(id) == 0) SessionLog(0, text + " " + id);
  if (!File(id, msMayHaveBeenSent, folders::kSent, text, result)) return false;
  ClearHandOverMark(id);
  Report(id, msMayHaveBeenSent, folders::kSent, text);
  return true;
}

bool SendQueue::HandleRecord(const OutboxCandidate& candidate, OutboxPassResult& result) {
  if (AppTerminating) return false;
  const bool gateway = outbox_store::IsInternetGateway(config_.smsCentral, config_.linkType);
  // The part index belongs to one picture: another picture waits until it
  // is done, and the records in between leave the index alone.
  if (candidate.type == mtPicture && !gateway && !pictureInProgress_.empty() &&
      pictureInProgress_ != candidate.id)
    return false;
  // What the previous record owes its links is waited out here, as its own
  // pauses were, so a quit during that wait leaves this record queued.
  for (const std::string& link : previousLinks_) link_spacing::WaitForTurn(link);
  if (AppTerminating) return false;
  // The claim: only the pass that moves the record out of msQueued sends it,
  // and it reads the record as stored now.
  OutboxRecord record;
  if (!outbox_store::ClaimRecord(candidate.id, msQueued, msSending, &record)) return false;
  // A picture in parts goes on where its mark says, with the reference its
  // first part took, in this run or an earlier one. Without a mark (the
  // mark file cannot be written) this run goes on from the part it sent
  // last: starting again at the first would send it for ever.
  const bool pictureParts = record.type == mtPicture && !gateway;
  if (pictureParts) {
    const std::optional<HandOverMark> mark = HandOverMarkOf(record.id);
    if (mark && mark->status == HandOverMark::Status::PartsAccepted && mark->parts < kPictureParts) {
      sender_.SetPartIndex(mark->parts);
      sender_.SetConcatRef(mark->ref);
    } else if (!mark && pictureInProgress_ == record.id && sender_.GetPartIndex() > 0 &&
               sender_.GetPartIndex() < kPictureParts) {
      // The part index and the reference are the sender's from this run's last part.
    } else {
      sender_.SetPartIndex(0);
      sender_.SetConcatRef(NextPictureRef());
    }
    pictureInProgress_ = record.id;
  }
  const int partIndex = pictureParts ? sender_.GetPartIndex() : 0;
  Label(SendingLabel::Sending, GetMsgText("m152"));
  Report(record.id, msSending, folders::kOutbox, "");
  const bool multiLine = config_.linkType == ltModem && record.lines.size() >= 2
                             ? outbox_store::IsMultiLineService(config_.smsCentral)
                             : true;
  const Texts texts = RecordTexts(config_, gateway, multiLine, record.type, record.lines,
                                  partIndex, config_.linkType == ltDirectLink);

  link_spacing::TakeUsed();  // from here on: the links this record uses
  // A record cut short has lost its lines; one of a type the program does not
  // send would go out as something else or as nothing: neither is sent, on any link.
  const bool knownType = record.type >= mtText && record.type <= mtWAPDownload;
  sender_.BeginSend();
  handOver_ = HandOver{record.id, partIndex + 1, pictureParts ? sender_.GetConcatRef() : 0, pictureParts};
  const bool ok =
      !record.whole ? RefuseRecord(GetMsgText("msgDamagedRecord"), record.id)
      : !knownType  ? RefuseRecord(GetMsgText("msgUnknownTypeRecord",
                                             "This message record's type is unknown or cannot be read, so it was not sent:"),
                                  record.id)
                    : SendMsgToRecipient(record.recipient, record.id, texts.message, record.type, texts.picture);
  handOver_ = HandOver{};
  const bool handedOver = sender_.HandedOver();
  previousLinks_ = link_spacing::TakeUsed();
  std::string receipt = LeftText(sender_.GetPagerReceipt(), kReceiptSize);
  int state;
  std::string folder = record.folder;
  bool done = false;
  if (ok) {
    done = !pictureParts || partIndex + 1 >= kPictureParts;
    if (done) {
      if (record.type == mtPicture) EndPicture();
      state = msSent;
      folder = folders::kSent;
      Label(SendingLabel::Sent, GetMsgText("m153"));
      result.last = SendOutcome::Sent;
    } else {
      // The part is the phone's: a later run goes on with the next one.
      if (!MarkPartsAccepted(record.id, partIndex + 1, sender_.GetConcatRef()))
        SessionLog(0, "The parts sent of the message " + record.id + " cannot be noted: " +
                          platform::LastFileError());
      state = msQueued;
      receipt = LeftText(PartsText(partIndex + 1), kReceiptSize);
      sender_.SetPartIndex(partIndex + 1);
    }
  } else if (!handedOver && AppTerminating) {
    // A quit before anything left: the record stays queued as it was, and
    // the next pass sends it (a picture from its next part).
    pictureInProgress_.clear();
    sender_.SetPartIndex(0);
    if (!outbox_store::ClaimRecord(record.id, msSending, msQueued)) {
      const std::string error = "The message " + record.id + " cannot be put back in the Outbox: " +
                                platform::LastFileError();
      SessionLog(0, error);
      if (result.error.empty()) result.error = error;
      return false;
    }
    Report(record.id, msQueued, record.folder, record.receipt);
    return true;
  } else {
    const bool uncertain = handedOver && !sender_.PeerRefused();
    if (pictureParts && (partIndex > 0 || uncertain)) receipt = LeftText(receipt + " " + PartsText(uncertain ? partIndex + 1 : partIndex), kReceiptSize);
    if (record.type == mtPicture) EndPicture();
    if (uncertain) {
      state = msMayHaveBeenSent;
      folder = folders::kSent;
      receipt = LeftText(MayHaveBeenSentText(receipt), kReceiptSize);
      result.last = SendOutcome::MayHaveBeenSent;
    } else {
      state = msFailed;
      folder = folders::kFailed;
      result.last = SendOutcome::Failed;
    }
  }
  // Stored before any pause or box, so a process that dies now leaves no
  // record in msSending that was in fact handled.
  const bool filed = File(record.id, state, folder, receipt, result);
  if (filed && state != msQueued) ClearHandOverMark(record.id);
  sendDelayPending_ = true;
  // The pause after a sent record is owed to the next use of the links
  // this one used; a run does not wait it out after its last message.
  if (ok && done)
    for (const std::string& link : previousLinks_) link_spacing::Owe(link, link_spacing::kPauseAfterRecordMs);
  if (!filed) {
    // Left in msSending. One that went out is noted as sent, so no later
    // pass takes it for an interrupted send that may be sent again.
    if (ok && done) {
      result.sentNotFiled.push_back(record.id);
      if (NoteSentNotFiled(record.id, receipt))
        SessionLog(0, "The message " + record.id + " was sent; it is filed under Sent once the message store can be written");
      else
        SessionLog(0, "The message " + record.id + " was sent, and that cannot be noted either: " +
                          platform::LastFileError());
      if (!mode_.commandLine && observer_ && !AppTerminating)
        observer_->ShowSentNotFiled(record.id, receipt);
    }
    return false;
  }

  if (ok && done) {
    Report(record.id, state, folder, receipt);
  } else if (state == msMayHaveBeenSent) {
    SessionLog(0, receipt + " " + record.id);
    Report(record.id, state, folder, receipt);
    if (!mode_.commandLine && !AppTerminating && observer_) observer_->ShowMayHaveBeenSent(record.id, receipt);
  } else if (!ok) {
    if (!mode_.commandLine && !AppTerminating) {
      Label(SendingLabel::Failed, GetMsgText("m154"));
      if (observer_) observer_->ShowSendFailure(record.id, receipt);
      WaitMs(kFailureLabelColourPause);
      Label(SendingLabel::Normal, "");
      Report(record.id, state, folder, receipt);
    } else if (mode_.commandLine) {
      SessionLog(0, GetMsgText("m154") + " " + record.id + " => " + receipt);
    }
  }
  return true;
}

bool SendQueue::RefuseRecord(const std::string& reason, const std::string& id) {
  const std::string text = reason + " " + id;
  SessionLog(0, text);
  sender_.SetPagerReceipt(text);
  return false;
}

bool SendQueue::SendMsgToRecipient(const std::string& recipient, const std::string& id,
                                   const std::string& messageText, int msgType,
                                   const std::string& pictureText) {
  sender_.SetPagerReceipt("");
  SessionLog(0, GetMsgText("m023") + id);
  if (AppTerminating) {
    sender_.SetPagerReceipt(GetMsgText("m070"));
    return false;
  }
  auto fail = [&](const std::string& text) {
    SessionLog(0, text);
    sender_.SetPagerReceipt(text);
    return false;
  };
  std::string number, numberText, error;
  if (NumberOfRecipient(recipient, numberText)) {
    // The whole number, cleaned: cutting it could reach someone else.
    if (!CleanRecipientNumber(numberText, number, error))
      return fail(GetMsgText("msgBadRecipientNumber") + ": " + recipient + " (" + error + ")");
  } else if (!outbox_store::AddressNumber(recipient, numberText, error)) {
    if (!error.empty()) return fail(GetMsgText("msgDatabaseUnreadable") + " " + error);
    return fail(GetMsgText("m024") + " " + recipient);
  } else if (!CleanRecipientNumber(numberText, number, error)) {
    // A number stored before it was checked gets the same check here.
    return fail(GetMsgText("msgBadRecipientNumber") + ": " + recipient + " (" + error + ")");
  }
  OutboxService service;
  // The phone sends on its own: no service record is read for it.
  if (config_.linkType != ltDirectLink && !outbox_store::ReadService(config_.smsCentral, service, error)) {
    if (!error.empty()) return fail(GetMsgText("msgDatabaseUnreadable") + " " + error);
    return fail(GetMsgText("m025") + " " + config_.smsCentral);
  }
  // A record queued before the link or the centre changed goes only where
  // the link reaches: a modem link never sends through a gateway.
  if (const std::string refusal = LinkCentreRefusal(config_.linkType, config_.smsCentral); !refusal.empty())
    return fail(refusal);
  return SendThroughLink(service, number, messageText, msgType, pictureText);
}

bool SendQueue::SendThroughLink(const OutboxService& service, const std::string& number,
                                const std::string& messageText, int msgType,
                                const std::string& pictureText) {
  // The delay between serial sends comes after what the port is owed
  // already (the pauses after its previous message).
  auto delay = [&](const std::string& device) {
    const std::string port = link_spacing::PortKey(device);
    if (sendDelayPending_)
      link_spacing::Owe(port, link_spacing::DelayBetweenSerialSendsMs(config_.multipleMsgsDelay));
    link_spacing::WaitForTurn(port);
  };
  if (config_.linkType == ltDirectLink) {
    delay(config_.mobilePort);
    return sender_.SendPDU(config_.mobilePort, number, messageText,
                           config_.mobilePhoneSpeed + ",N,8,1", "", LeftText(pictureText, 20),
                           msgType);
  }
  switch (service.protocol) {
    case spInternet: {
      // The maker's own gateway takes the account key as its password.
      const std::string password = IsMakersGatewayService(service.parameter1, service.accessId)
                                       ? GetGatewayAccountKey()
                                       : service.accessPassword;
      return sender_.SendINET(service.name, number, messageText, service.accessId, service.apiId,
                              password, service.parameter1, service.parameter2,
                              service.parameter3, config_.senderId, pictureText, msgType,
                              outbox_store::ServiceSupports(service.name, scSenderID));
    }
    case spXIO:
      delay(config_.commPort);
      return sender_.SendXIO(config_.commPort, 1, service.name,
                             config_.dialPrefix + service.accessId, service.accessPassword, number,
                             messageText, service.parameter1, "");
    case spUCP:
      delay(config_.commPort);
      return sender_.SendUCP(config_.commPort, 1, service.name,
                             config_.dialPrefix + service.accessId, service.accessPassword, number,
                             config_.senderId, messageText, service.parameter1, "", msgType);
    default:
      return false;
  }
}
