#include "engine/phone/received_store.h"

#include <algorithm>

#include "common/globals.h"
#include "common/hex_digits.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "encoding/pdu.h"
#include "engine/phone/binary_message.h"
#include "engine/phone/copied_receipt.h"
#include "platform/core/text_lines.h"
#include "storage/databases.h"
#include "storage/message_store.h"

namespace {

constexpr int kMatchedEnding = 9;   // characters that must agree at least
constexpr int kLongestEnding = 16;  // scored up to this many

// A phone number: digits, with "+" in front of an international one.
bool IsNumber(const std::string& text) {
  const size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
  return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// Two numbers of one party: their last nine digits (all of a shorter one) agree.
bool NumbersAgree(const std::string& a, const std::string& b) {
  return IsNumber(a) && IsNumber(b) && RightText(a, kMatchedEnding) == RightText(b, kMatchedEnding);
}

std::string JoinedAndTrimmed(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return platform::TrimLowBytes(text);
}

}  // namespace

std::string NameForNumber(const std::vector<AddressCacheEntry>& addresses, const std::string& number) {
  std::string name = number;
  int best = -1;
  const std::string ending = RightText(number, kMatchedEnding);
  for (const auto& entry : addresses) {
    if (RightText(entry.Number, kMatchedEnding) != ending) continue;
    int score = 0;
    for (int n = kLongestEnding; n > kMatchedEnding; --n)
      if (RightText(entry.Number, n) == RightText(number, n)) {
        score = n - kMatchedEnding;
        break;
      }
    if (score > best) {
      best = score;
      name = entry.Name;
    }
  }
  return name;
}

std::vector<std::string> MessageLines(const std::string& text) {
  std::vector<std::string> lines = platform::SplitLines(text);
  // A message's last line end, and an empty message, still give a line.
  if (text.empty() || platform::EndsWithLineEnd(text)) lines.emplace_back();
  for (std::string& line : lines) line = BlankControlChars(platform::TrimLowBytes(line));
  const auto most = static_cast<size_t>(TMessageType::kMaxLines);
  if (lines.size() > most) {
    std::string& last = lines[most - 1];
    for (size_t i = most; i < lines.size(); ++i)
      if (!lines[i].empty()) last += (last.empty() ? "" : " ") + lines[i];
    lines.resize(most);
  }
  for (std::string& line : lines) line = LeftText(line, TMessageType::kLineSize);
  return lines;
}

Party::Party(const std::vector<AddressCacheEntry>& addresses, const std::string& number) : number_(number) {
  names_.insert(LeftText(NameForNumber(addresses, number), TMessageType::kRecipientSize));
  for (const auto& entry : addresses)
    if (NumbersAgree(entry.Number, number)) names_.insert(LeftText(entry.Name, TMessageType::kRecipientSize));
}

bool Party::IsRecipient(const std::string& recipient) const {
  return names_.count(recipient) > 0 || NumbersAgree(recipient, number_);
}

void ReceivedMessageStore::ReloadAddresses() {
  addressCache_.clear();
  // A copy: every read below is an operation of the same database object.
  const std::vector<std::string> keys = fDB->DBAddressBook.GetRecordList();
  for (const auto& key : keys) {
    if (addressCache_.size() >= kCacheRoom) break;
    TAddressBook entry;
    if (DBGetRecord(fDB->DBAddressBook, key, entry) != DBResult::Done) continue;
    addressCache_.push_back({LeftText(entry.Name, TAddressBook::kNameSize),
                             LeftText(entry.Number, TAddressBook::kNumberSize)});
  }
}

void ReceivedMessageStore::ReloadMessages() {
  messageCache_.clear();
  const std::vector<std::string> keys = fDB->DBMessages.GetRecordList();
  for (const auto& key : keys) {
    if (messageCache_.size() >= kCacheRoom) break;
    TMessageType message;
    if (DBGetRecord(fDB->DBMessages, key, message) != DBResult::Done) continue;
    messageCache_.push_back({LeftText(key, TMessageType::kIDSize),
                             LeftText(message.Recipient, TMessageType::kRecipientSize), message.Sent,
                             message.NbrMsgLines});
  }
}

bool ReceivedMessageStore::AlreadyStored(const std::string& folder, const std::string& number,
                                         const std::string& stamp,
                                         const std::vector<std::string>& lines) const {
  const bool inbox = folder == folders::kInbox;
  const int32_t state = inbox ? msReceived : msSent;
  // The party by its number: a name given or changed in the address book
  // since the message was stored does not make it a new message.
  const Party party(addressCache_, number);
  std::string text;  // joined only when a candidate turns up
  bool joined = false;
  for (const auto& entry : messageCache_) {
    if (entry.Sent != state || !party.IsRecipient(entry.Recipient)) continue;
    // An outgoing message's stamp is the time of reading: not compared.
    if (inbox && LeftText(entry.ID, 14) != stamp) continue;
    if (!joined) {
      text = JoinedAndTrimmed(lines);
      joined = true;
    }
    if (JoinedAndTrimmed(GetMessageLines(entry.ID, entry.NbrMsgLines)) == text) return true;
  }
  return false;
}

void ReceivedMessageStore::Remember(const std::string& id, const std::string& name, int32_t state,
                                    int32_t lines) {
  if (messageCache_.size() >= kCacheRoom) {
    // Full: the store itself (at most 999 records, this one among them) is
    // read again instead of writing beyond the room.
    ReloadMessages();
    return;
  }
  messageCache_.push_back({LeftText(id, TMessageType::kIDSize),
                           LeftText(name, TMessageType::kRecipientSize), state, lines});
}

StoreOutcome ReceivedMessageStore::Add(const std::string& pdu, const std::string& folder,
                                       bool reloadCaches, const std::string& readingTime,
                                       const std::string& receipt, StoreDetails* details) {
  try {
    if (reloadCaches) {
      ReloadAddresses();
      ReloadMessages();
    }
  } catch (const std::exception& e) {
    SessionLog(0, std::string("Cannot read the address book or the message store: ") + e.what());
    return StoreOutcome::StoreFailed;
  }
  DebugTrace(0, "AddMsgToFolder " + pdu + " to " + folder, TraceEcho::kShown);

  // A phone that lists its PDUs in lower case still gets them read.
  const std::string hex = UpperCaseHex(pdu);
  // A delivery report read as a DELIVER would give a junk message: only the
  // folder's own type is read by the folder's layout.
  const PduType type = PduTypeOf(hex);
  if (type == PduType::kStatusReport) return StoreOutcome::StatusReport;
  if (type != (folder == folders::kSent ? PduType::kSubmit : PduType::kDeliver)) return StoreOutcome::Undecodable;
  const DecodedPdu decoded = DecodePDU(hex, folder, SystemConfig.CharacterSet, readingTime);
  if (!decoded.complete || !decoded.knownCoding || !decoded.wellFormed) return StoreOutcome::Undecodable;
  if (BinaryMessageKind(decoded)) return StoreOutcome::Binary;
  if (decoded.unstorable) {
    if (details) details->unstorable = decoded.unstorable;
    return StoreOutcome::Unstorable;
  }
  const std::vector<std::string> lines = MessageLines(decoded.text);
  if (AlreadyStored(folder, decoded.number, decoded.timeStamp, lines)) return StoreOutcome::AlreadyStored;

  const std::string name = NameForNumber(addressCache_, decoded.number);
  DBResult result = DBResult::Done;
  int purged = 0;
  const std::string id =
      AddMessageToDB(decoded.timeStamp, name, lines, mtText, folder, &result, receipt, &purged);
  if (details) details->purged = purged;
  if (id.empty())
    return result == DBResult::Full ? StoreOutcome::StoreFull : StoreOutcome::StoreFailed;
  if (purged > 0)
    ReloadMessages();  // the purged records leave the cache too
  else
    Remember(id, name, folder == folders::kInbox ? msReceived : msSent, static_cast<int32_t>(lines.size()));
  return StoreOutcome::Stored;
}

int32_t AddMsgToFolder(const std::string& sPDU, const std::string& sFolder, bool bReloadCaches,
                       const std::string& sDevice, StoreDetails* details) {
  static ReceivedMessageStore store;
  return static_cast<int32_t>(store.Add(sPDU, sFolder, bReloadCaches, LocalTimeText("%Y%m%d%H%M%S"),
                                        CopiedMessageReceipt(sFolder, sDevice), details));
}
