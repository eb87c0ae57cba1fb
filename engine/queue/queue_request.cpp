#include "engine/queue/queue_request.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "storage/service_queries.h"

namespace {

const size_t kListNameSize = 99;

void Refuse(QueueOutcome& outcome, const std::string& text) {
  SessionLog(0, text);
  outcome.errors.push_back(text);
}

}  // namespace

MessageLineLayout CurrentMessageLineLayout() {
  MessageLineLayout layout;
  layout.linkType = SystemConfig.LinkType;
  layout.directLinkMode = SystemConfig.LinkType == ltDirectLink;
  layout.ucs2CharSet = IsUCS2CharSet(SystemConfig.CharacterSet);
  layout.smsCentral = SystemConfig.SMSCentral;
  layout.internetGateway = IsInternetGateway(SystemConfig.SMSCentral, SystemConfig.LinkType);
  layout.hexImage = ServiceParamHas(SystemConfig.SMSCentral, "HEXIMG");
  if (!layout.directLinkMode) layout.capability = ServiceCapabilityText(SystemConfig.SMSCentral);
  const bool multiLine = IsMultiLineService(SystemConfig.SMSCentral);
  layout.gsmSeptets = layout.directLinkMode ? !layout.ucs2CharSet : layout.linkType == ltModem && multiLine;
  layout.singleLine = layout.linkType == ltModem && !multiLine;
  layout.characterSet = SystemConfig.CharacterSet;
  if (layout.directLinkMode)
    layout.alphabet = TextAlphabet::kPhoneSet;
  else if (const std::optional<int32_t> protocol = ServiceProtocolOf(SystemConfig.SMSCentral);
           protocol && layout.linkType == ltModem)
    layout.alphabet = *protocol == spUCP   ? TextAlphabet::kGsmDefault
                      : *protocol == spXIO ? TextAlphabet::kAscii7
                                           : TextAlphabet::kCodePage;
  return layout;
}

QueueOutcome QueueSendRequest(const MessageLineLayout& layout, const SendRequest& request) {
  QueueOutcome outcome;
  // Every send reads the service table: one that cannot be read would fail
  // each message after it was queued.
  if (std::string unreadable; DBReadKeys(fDB->DBPagerService, &unreadable), !unreadable.empty()) {
    Refuse(outcome, GetMsgText("msgDatabaseUnreadable") + " " + unreadable);
    return outcome;
  }
  // A link and centre that cannot send together would fail (or worse, go
  // out some other way) once queued: nothing is queued for them.
  if (const std::string refusal = LinkCentreRefusal(layout.linkType, layout.smsCentral); !refusal.empty()) {
    Refuse(outcome, refusal);
    return outcome;
  }
  const std::string prefix = LocalTimeText("%Y%m%d%H%M%S");
  std::vector<std::string> recipients;
  if (!request.recipient.empty() && request.recipient[0] == '>') {
    const std::string listName = request.recipient.substr(1, kListNameSize);
    recipients = GetContactListMembers(listName);
    if (recipients.empty()) {
      Refuse(outcome, GetMsgText("msgCmdNoContactList",
                                 "The contact list does not exist or has no members:") +
                          " \"" + listName + "\"");
      return outcome;
    }
  } else {
    recipients.push_back(request.recipient);
  }
  std::vector<std::string> accepted;
  for (const auto& recipient : recipients) {
    std::string reason;
    if (RecipientAcceptable(recipient, reason))
      accepted.push_back(StoredRecipient(recipient));
    else
      Refuse(outcome, reason);
  }
  if (accepted.empty()) return outcome;
  // A flash message is one message: no more than the window's text box holds.
  // Counted as it goes out: an extension character takes two septets.
  if (const size_t length = TransmittedLength(layout, BlankTabs(request.text));
      request.msgType == mtFlash && length > layout.FlashSize()) {
    Refuse(outcome, "The flash text has " + std::to_string(length) +
                        (layout.gsmSeptets ? " septets" : " characters") + "; a flash message holds at most " +
                        std::to_string(layout.FlashSize()));
    return outcome;
  }
  std::vector<MessageRecordLines> records;
  try {
    records = BuildMessageLines(layout, request.msgType, request.text, request.imageFile,
                                request.operatorEntry, "");
  } catch (const MessageLinesError& e) {
    Refuse(outcome, e.what());
    return outcome;
  }
  // Every record of the request in one write: a list is queued whole, in
  // order, and costs one durable write instead of one per member.
  std::vector<NewMessage> messages;
  for (const auto& recipient : accepted)
    for (const auto& lines : records)
      messages.push_back(NewMessage{recipient, lines, request.msgType, ""});
  DBResult result = DBResult::Done;
  std::string error;
  outcome.ids = AddMessagesToDB(prefix, messages, folders::kOutbox, &result, &error);
  if (outcome.ids.size() < messages.size()) {
    const std::string& recipient = messages[outcome.ids.size()].recipient;
    Refuse(outcome, GetMsgText("msgCmdNotStored", "The message was not stored:") + " " + recipient +
                        " => " + (error.empty() ? std::string(DBResultText(result)) : error));
  }
  return outcome;
}
