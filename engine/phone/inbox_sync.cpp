// The inbox synchronisation: lists every storage the phone offers with
// AT+CMGL=4 in PDU mode, hands each listed message to the store step, and can
// erase afterwards what the store now holds.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "common/globals.h"
#include "common/hex_digits.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "encoding/pdu.h"
#include "engine/serial/at_reply.h"
#include "engine/phone/binary_message.h"
#include "engine/phone/character_set_refusal.h"
#include "engine/phone/phone_sync_run.h"
#include "engine/phone/received_store.h"
#include "engine/serial/serial_com.h"
#include "engine/phone/sms_receiver.h"
#include "engine/phone/unstorable_letters.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/text_lines.h"
#include "platform/ui_services.h"
#include "platform/wait.h"
#include "storage/records.h"

namespace {

constexpr int kCommandTimeOutMs = 4000;
constexpr int kEraseTimeOutMs = 5000;
constexpr int kListTimeOutS = 10;
constexpr int kListingTimeOutS = 300;
constexpr size_t kMostStorages = 3;

const unsigned kWarningBox = platform::kBoxOk | platform::kBoxIconWarning;
const unsigned kInformationBox = platform::kBoxOk | platform::kBoxIconInformation;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// One storage's listing and which of its messages are in the store now.
struct StorageListing {
  std::string name;
  std::string capture;  // "ERROR" when nothing came
  std::vector<ListedMessage> messages;
  std::set<size_t> inStore;     // positions in messages
  std::set<size_t> left;        // not copied: unreadable, a delivery report, a header not read
  std::set<size_t> unstorable;  // not copied: a letter the code page cannot hold
  std::set<size_t> drafts;      // not copied: stored and never sent
  std::map<size_t, std::string> binary;  // not copied: no text, with what it is
};

// Messages the run left on the phone, each once: a combined storage ("MT")
// lists the other storages' messages again, so a message it lists that an
// other storage listed too is not counted twice.
struct LeftOnPhone {
  int unreadable = 0;
  int unstorable = 0;
  int drafts = 0;
  int binary = 0;
  std::set<std::string> binaryKinds;
};
LeftOnPhone CountLeftOnPhone(const std::vector<StorageListing>& listings) {
  const auto combined = [](const StorageListing& l) { return platform::AnsiSameText(l.name, "MT"); };
  std::multiset<std::string> listedElsewhere;
  for (const auto& listing : listings)
    if (!combined(listing))
      for (const auto& message : listing.messages) listedElsewhere.insert(UpperCaseHex(message.pdu));
  LeftOnPhone left;
  for (const auto& listing : listings) {
    for (size_t i = 0; i < listing.messages.size(); ++i) {
      if (combined(listing)) {
        const auto repeat = listedElsewhere.find(UpperCaseHex(listing.messages[i].pdu));
        if (repeat != listedElsewhere.end()) {
          listedElsewhere.erase(repeat);
          continue;
        }
      }
      if (listing.left.count(i)) ++left.unreadable;
      if (listing.unstorable.count(i)) ++left.unstorable;
      if (listing.drafts.count(i)) ++left.drafts;
      if (const auto kind = listing.binary.find(i); kind != listing.binary.end()) {
        ++left.binary;
        left.binaryKinds.insert(kind->second);
      }
    }
  }
  return left;
}

// The line that counts messages whose letters the code page in force cannot
// hold, with the character set that holds each first such letter.
std::string UnstorableText(int messages, const std::set<char32_t>& letters) {
  return std::to_string(messages) + " " +
         GetMsgText("msgMessagesNotInCodePage",
                    "messages hold letters the character set in use cannot store: they stay on the phone.") +
         CharacterSetAdvice(letters);
}

// The line that says how many old sent messages the store purged to make
// room ("" for none), after sep.
std::string PurgedText(int purged, const std::string& sep) {
  if (purged <= 0) return "";
  return sep + std::to_string(purged) + " " +
         GetMsgText("msgSentPurged", "old messages of the Sent folder were deleted to make room in the store");
}

// +CMGL status values (GSM 07.05): 0 received unread, 1 received read,
// 2 stored unsent, 3 stored sent.
bool IsReceived(const std::string& status) { return status == "0" || status == "1"; }
bool IsStoredOutgoing(const std::string& status) { return status == "2" || status == "3"; }
bool IsDraft(const std::string& status) { return status == "2"; }

// What a message holds that is no text, read from its PDU as the store step
// reads it.
std::string BinaryKindOf(const std::string& pdu, const std::string& folder) {
  const DecodedPdu decoded = DecodePDU(UpperCaseHex(pdu), folder, SystemConfig.CharacterSet, "");
  return BinaryMessageKind(decoded).value_or(GetMsgText("msgBinaryData", "data"));
}

std::string JoinedKinds(const std::set<std::string>& kinds) {
  std::string text;
  for (const std::string& kind : kinds) text += (text.empty() ? "" : ", ") + kind;
  return text;
}

}  // namespace

int32_t TSMSReceiver::SynchronizeInboxWithMobile(const std::string& sDevice, const std::string& sBaud,
                                                 const std::string& sInit, bool bDeleteSMSAfterRead,
                                                 bool bImportSentFolder, void* MessageBoxHandle) {
  DebugTrace(logChannel_,
             "int  TSMSReceiver::SynchronizeInboxWithMobile(String sDevice, String sBaud, "
             "String sInit, bool bDeleteSMSAfterRead, bool bImportSentFolder, HWND "
             "MessageBoxHandle) " + sDevice);
  PhoneSyncRun run(*serialCom_, statusWindow_, MessageBoxHandle, logChannel_);
  TSerialCom& link = *serialCom_;
  const std::string noPhone = GetMsgText("msgNoCompatibleMobilePhone") + " => " + sDevice;

  // A failure: the port closes and the window goes, then a box or a log line
  // says why.
  auto fail = [&](const std::string& text) {
    if (run.Interactive()) {
      run.Box(text, "msgError", kWarningBox);
      SessionLog(logChannel_, text);
    } else {
      run.Finish();
      SessionLogEx(logChannel_, text, 3);
    }
    return -1;
  };

  if (!run.Confirm() || !run.ClaimLink(sDevice)) return -1;
  run.ShowStatus();
  int32_t speed = 0;
  if (!run.ParseSpeed(sBaud, &speed)) return -1;
  if (!run.Open(sDevice, speed, sInit))
    return fail(sDevice == "(None)" ? GetMsgText("msgDeviceDoesNotExist") + " => " + sDevice : noPhone);
  run.Mark();

  const std::string setName = CharacterSetPhoneName(SystemConfig.CharacterSet);
  if (setName.empty() ||
      !link.ExchangeString("AT+CSCS=" + Quoted(setName), "OK", "", "", kCommandTimeOutMs, "")) {
    std::string offered;
    if (!AskOfferedCharacterSets(link, &offered)) return fail(noPhone);
    if (run.Interactive()) {
      run.Box(CharacterSetRefusal(offered, "\n"), "msgError", kWarningBox);
      SessionLog(logChannel_, CharacterSetRefusal(offered, ""));
    } else {
      run.Finish();
      SessionLogEx(logChannel_, CharacterSetRefusal(offered, ""), 3);
    }
    return -1;
  }
  run.Mark();

  if (!link.ExchangeString("AT+CMGF=0", "OK", "", "", kCommandTimeOutMs, "ERROR")) return fail(noPhone);
  run.Mark();

  const std::string storageReply = link.GetDataThroughDataLogger("AT+CPMS=?", "+CPMS", "OK", kListTimeOutS);
  std::vector<StorageListing> listings;
  bool anyListing = false;
  for (const auto& name : FirstGroupNames(storageReply, kMostStorages)) {
    if (name.empty()) continue;
    if (!link.ExchangeString("AT+CPMS=" + Quoted(name), "OK", "", "", kCommandTimeOutMs, "ERROR"))
      continue;  // a storage that cannot be selected is passed over
    run.Mark();
    StorageListing listing{name, link.GetDataThroughDataLogger("AT+CMGL=4", "+CMGL", "OK", kListingTimeOutS),
                           {}, {}, {}, {}, {}, {}};
    if (listing.capture == "ERROR") {
      SessionLog(logChannel_, noPhone);
    } else {
      anyListing = anyListing || !listing.capture.empty();
      listing.messages = ReadMessageListing(listing.capture);
    }
    run.Mark();
    listings.push_back(std::move(listing));
  }
  if (!anyListing) {
    if (run.Interactive()) {
      run.Box(noPhone, "msgError", kWarningBox);
    } else {
      run.Finish();
      SessionLogEx(logChannel_, noPhone, 3);
    }
    return -1;
  }

  // Copying. A message that could not be copied stays on the phone and is
  // counted by its storage and index; so is one whose header has blanks
  // around its status, which is passed over.
  int count = 0;
  int purged = 0;  // old sent messages the store deleted to make room
  bool first = true;
  std::set<char32_t> unstorable;  // the first letter of each text the code page cannot hold
  for (auto& listing : listings) {
    for (size_t i = 0; i < listing.messages.size(); ++i) {
      const ListedMessage& message = listing.messages[i];
      std::string folder;
      if (IsReceived(message.status)) folder = folders::kInbox;
      else if (bImportSentFolder && IsDraft(message.status)) {
        // A draft was never sent: filed in "Sent" it would say so. It stays
        // on the phone, counted apart.
        listing.drafts.insert(i);
        SessionLog(logChannel_, GetMsgText("msgDraftNotCopied", "Draft, never sent: not copied, it stays on the phone:") +
                                    " " + listing.name + " " + message.index);
        continue;
      }
      else if (bImportSentFolder && IsStoredOutgoing(message.status)) folder = folders::kSent;
      else {
        const std::string status = platform::TrimBlanks(message.status);
        if (IsReceived(status) || (bImportSentFolder && IsStoredOutgoing(status))) {
          listing.left.insert(i);
          SessionLog(logChannel_, GetMsgText("msgMessageNotReadable") + " " + listing.name + " " + message.index);
        }
        continue;
      }
      run.Mark();
      platform::ProcessPendingEvents();
      StoreDetails details;
      const auto outcome = static_cast<StoreOutcome>(AddMsgToFolder(message.pdu, folder, first, sDevice, &details));
      first = false;
      purged += details.purged;
      if (outcome == StoreOutcome::Stored) ++count;
      if (InStore(outcome)) {
        listing.inStore.insert(i);
      } else if (outcome == StoreOutcome::Unstorable) {
        listing.unstorable.insert(i);
        unstorable.insert(details.unstorable);
        SessionLog(logChannel_, UnstorableText(1, {details.unstorable}) + " " + listing.name + " " + message.index);
      } else if (outcome == StoreOutcome::Binary) {
        const std::string kind = BinaryKindOf(message.pdu, folder);
        listing.binary[i] = kind;
        SessionLog(logChannel_, GetMsgText("msgBinaryNotCopied", "Binary message, not text: not copied, it stays on the phone:") +
                                    " " + kind + ", " + listing.name + " " + message.index);
      } else if (outcome == StoreOutcome::Undecodable || outcome == StoreOutcome::StatusReport) {
        listing.left.insert(i);
        const char* key = outcome == StoreOutcome::StatusReport ? "msgStatusReportNotCopied" : "msgMessageNotReadable";
        SessionLog(logChannel_, GetMsgText(key) + " " + listing.name + " " + message.index);
      } else {
        const std::string text = GetMsgText(outcome == StoreOutcome::StoreFull ? "msgMessageStoreFull"
                                                                               : "msgMessageStoreNotWritten") +
                                 " " + std::to_string(count) + " " + GetMsgText("msgEntriesImported") +
                                 PurgedText(purged, " ");
        return fail(text);
      }
    }
  }
  const LeftOnPhone left = CountLeftOnPhone(listings);

  if (bDeleteSMSAfterRead) {
    // A combined storage (MT) lists the other storages' messages again, maybe
    // under the same index numbers: a message is erased only through the
    // first storage that listed it, and an index listed twice in one storage
    // is never erased, since the phone cannot tell which message it means.
    std::set<std::string> listedBefore;
    for (const auto& listing : listings) {
      std::map<std::string, int> timesListed;
      for (const auto& message : listing.messages) ++timesListed[message.index];
      std::vector<std::string> indexes;
      for (size_t i : listing.inStore) {
        const ListedMessage& message = listing.messages[i];
        if (listedBefore.count(UpperCaseHex(message.pdu))) continue;
        if (timesListed[message.index] > 1)
          SessionLog(logChannel_, GetMsgText("msgCouldNotEraseEntry") + listing.name + " " + message.index);
        else
          indexes.push_back(message.index);
      }
      for (const auto& message : listing.messages) listedBefore.insert(UpperCaseHex(message.pdu));
      if (indexes.empty()) continue;
      if (!link.ExchangeString("AT+CPMS=" + Quoted(listing.name), "OK", "", "", kCommandTimeOutMs, "")) {
        SessionLog(logChannel_, GetMsgText("msgCouldNotEraseEntry") + listing.name);
        continue;
      }
      for (const std::string& index : indexes) {
        run.Mark();
        if (!link.ExchangeString("AT+CMGD=" + index, "OK", "", "", kEraseTimeOutMs, "ERROR"))
          SessionLogEx(logChannel_, GetMsgText("msgCouldNotEraseEntry") + index, 2);
      }
    }
  }

  run.Finish();
  // What was not copied stays on the phone; the box says how much, and
  // which character set would hold the texts the code page in force cannot.
  std::string text = std::to_string(count) + " " + GetMsgText("msgEntriesImported");
  if (left.unreadable) text += "\n" + std::to_string(left.unreadable) + " " + GetMsgText("msgMessagesNotCopied");
  if (left.unstorable) text += "\n" + UnstorableText(left.unstorable, unstorable);
  if (left.binary)
    text += "\n" + std::to_string(left.binary) + " " +
            GetMsgText("msgBinaryMessagesLeft", "binary messages (no text) stay on the phone:") + " " +
            JoinedKinds(left.binaryKinds);
  if (left.drafts)
    text += "\n" + std::to_string(left.drafts) + " " +
            GetMsgText("msgDraftsLeft", "drafts (stored on the phone, never sent) stay on the phone");
  text += PurgedText(purged, "\n");
  const bool allCopied = left.unreadable == 0 && left.unstorable == 0 && left.binary == 0 && left.drafts == 0 &&
                         purged == 0;
  run.Box(text, "msgImportExport", allCopied ? kInformationBox : kWarningBox);
  SessionLog(logChannel_, ReplaceAll(text, "\n", " "));
  return 1;
}
