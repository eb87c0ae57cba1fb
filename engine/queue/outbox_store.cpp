/*
 * Connects the outbox to the message, address and service stores and to the system configuration.
 * Candidates lists records that are queued or sending, and ClaimRecord moves a record from one
 * state to another. ClaimRecord copies the stored record into an OutboxRecord only once that move
 * succeeds. FileRecord then files a record only while it is still msSending. The configuration,
 * the database handle and the application directory are globals, read at each call.
 */
#include "engine/queue/outbox_store.h"

#include <algorithm>

#include "common/globals.h"
#include "platform/core/file_util.h"
#include "storage/address_book.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "storage/service_queries.h"

namespace outbox_store {

std::vector<OutboxCandidate> Candidates() {
  std::vector<OutboxCandidate> candidates;
  for (const MessageState& m : DBMessagesInStates({msQueued, msSending}))
    candidates.push_back(OutboxCandidate{m.id, m.state, m.type});
  return candidates;
}

// Returns false and leaves state untouched when no record has the id.
bool StateOf(const std::string& id, int& state) {
  const std::optional<int32_t> stored = DBMessageState(id);
  if (!stored) return false;
  state = *stored;
  return true;
}

bool ClaimRecord(const std::string& id, int fromState, int toState, OutboxRecord* claimed) {
  TMessageType stored;
  // The stored record is asked for only when claimed is given; any result but Done, such as a
  // record in another state, fails the claim and leaves claimed untouched.
  if (DBClaimMessage(id, fromState, toState, claimed ? &stored : nullptr) != DBResult::Done)
    return false;
  if (claimed) {
    claimed->id = stored.ID;
    claimed->recipient = stored.Recipient;
    claimed->type = stored.Type;
    claimed->state = toState;
    claimed->folder = stored.Folder;
    claimed->receipt = stored.Receipt;
    // The count is held to 0..kMaxLines, so a stored count above kMaxLines copies kMaxLines lines
    // and a negative one copies none, and the copy never runs past Message.
    const int lines = std::clamp(stored.NbrMsgLines, 0, TMessageType::kMaxLines);
    claimed->lines.assign(stored.Message.begin(), stored.Message.begin() + lines);
    claimed->whole = DBMessageHasLineCount(id);
  }
  return true;
}

bool FileRecord(const std::string& id, int state, const std::string& folder,
                const std::string& receipt, std::string& error) {
  // Filing moves the record only from msSending to the given state.
  const DBResult result = DBFileMessage(id, msSending, state, folder, receipt);
  // A record deleted or changed meanwhile needs no filing.
  if (result == DBResult::Done || result == DBResult::NotFound || result == DBResult::StateDiffers)
    return true;
  // The file system's error text is preferred; the store's result is named only when there is
  // none.
  error = platform::LastFileError();
  if (error.empty()) error = DBResultText(result);
  return false;
}

bool AnyQueued() { return DBAnyMessageInState(msQueued); }

// Returns false with error left empty when no entry has the name, and false with error set when
// the read throws.
bool AddressNumber(const std::string& name, std::string& number, std::string& error) {
  TAddressBook entry;
  try {
    // The number whole: the send's check refuses one no address holds.
    if (!ReadAddressEntry(name, entry)) return false;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  number = entry.Number;
  return true;
}

// As AddressNumber: false with an empty error means no service has the name, and a thrown
// EAPDException sets error.
bool ReadService(const std::string& name, OutboxService& service, std::string& error) {
  TPagerService stored;
  try {
    if (!DBKeyExists(fDB->DBPagerService, name)) return false;
  } catch (const EAPDException& e) {
    error = e.what();
    return false;
  }
  DBGetRecord(fDB->DBPagerService, name, stored);
  service.name = name;  // the configured name goes to the sender, as the user chose it
  service.accessId = stored.AccessID;
  service.apiId = stored.API_ID;
  service.accessPassword = stored.AccessPassword;
  service.parameter1 = stored.Parameter1;
  service.parameter2 = stored.Parameter2;
  service.parameter3 = stored.Parameter3;
  service.protocol = stored.Protocol;
  return true;
}

// These forward to the global functions of the same name; the :: prefix reaches them past the
// namespace's own declarations.
bool IsInternetGateway(const std::string& service, int linkType) {
  return ::IsInternetGateway(service, linkType);
}
bool IsMultiLineService(const std::string& service) { return ::IsMultiLineService(service); }
bool ServiceSupports(const std::string& service, int position) {
  return ::ServiceSupports(service, position);
}

std::string MessagesPath() { return ApplicationDir + kMessagesFile; }

// The values are copied at the time of the call, so a later change to SystemConfig does not reach
// a config already taken.
OutboxConfig CurrentConfig() {
  OutboxConfig c;
  c.linkType = SystemConfig.LinkType;
  c.smsCentral = SystemConfig.SMSCentral;
  c.mobilePort = SystemConfig.MobilePort;
  c.mobilePhoneSpeed = SystemConfig.MobilePhoneSpeed;
  c.commPort = SystemConfig.CommPort;
  c.dialPrefix = SystemConfig.DialPrefix;
  c.senderId = SystemConfig.SenderID;
  // A negative stored delay would wrap to days of waiting.
  c.multipleMsgsDelay = std::max(0, SystemConfig.MultipleMsgsDelay);
  return c;
}

}  // namespace outbox_store
