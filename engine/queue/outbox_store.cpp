#include "engine/queue/outbox_store.h"

#include <algorithm>

#include "common/globals.h"
#include "platform/core/file_util.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "storage/service_queries.h"

namespace outbox_store {
namespace {

TApdIniDBase& Messages() { return fDB->DBMessages; }

// Runs fn with the message store's layout widened to `lines` Message fields,
// and sets the standard layout back, also when fn raises.
template <class Fn>
void WithMessageLayout(int lines, Fn fn) {
  TFieldListScope layout(Messages(), TMessageType::FieldList(std::max(lines, 1)));
  fn();
}

}  // namespace

std::vector<std::string> KeySnapshot() {
  DBCheckChanged(Messages());
  return Messages().GetRecordList();  // a copy: the pass must not walk the live list
}

bool ReadRecord(const std::string& id, OutboxRecord& record) {
  TMessageType stored;
  if (DBGetRecord(Messages(), id, stored) != DBResult::Done || stored.ID.empty()) return false;
  record.id = stored.ID;
  record.recipient = stored.Recipient;
  record.type = stored.Type;
  record.state = stored.Sent;
  record.folder = stored.Folder;
  record.receipt = stored.Receipt;
  record.lines = GetMessageLines(id, std::clamp(stored.NbrMsgLines, 0, TMessageType::kMaxLines));
  return true;
}

bool ClaimRecord(const std::string& id, int fromState, int toState) {
  return DBClaimMessage(id, fromState, toState) == DBResult::Done;
}

bool FileRecord(const std::string& id, int state, const std::string& folder,
                const std::string& receipt, std::string& error) {
  DBResult result = DBResult::Done;
  try {
    TMessageType head;
    result = DBGetRecord(Messages(), id, head);
    if (result == DBResult::Done) {
      const int lines = std::clamp(head.NbrMsgLines, 0, TMessageType::kMaxLines);
      WithMessageLayout(lines, [&] {
        TMessageType whole;
        result = DBGetRecord(Messages(), id, whole);
        if (result != DBResult::Done) return;
        whole.Sent = state;
        whole.Folder = folder;
        whole.Receipt = receipt.substr(0, TMessageType::kReceiptSize);
        result = DBUpdateRecord(Messages(), id, whole);
      });
    }
  } catch (const EAPDException& e) {
    error = e.what();
    return false;
  }
  // A record deleted meanwhile needs no filing.
  if (result == DBResult::Done || result == DBResult::NotFound) return true;
  error = platform::LastFileError();
  if (error.empty()) error = DBResultText(result);
  return false;
}

bool AnyQueued() {
  for (const auto& key : KeySnapshot()) {
    TMessageType stored;
    if (DBGetRecord(Messages(), key, stored) == DBResult::Done && stored.Sent == msQueued)
      return true;
  }
  return false;
}

bool AddressNumber(const std::string& name, std::string& number, std::string& error) {
  TAddressBook entry;
  try {
    if (!DBKeyExists(fDB->DBAddressBook, name)) return false;
  } catch (const EAPDException& e) {
    error = e.what();
    return false;
  }
  DBGetRecord(fDB->DBAddressBook, name, entry);
  number = entry.Number;
  return true;
}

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

bool IsInternetGateway(const std::string& service, int linkType) {
  return ::IsInternetGateway(service, linkType);
}
bool IsMultiLineService(const std::string& service) { return ::IsMultiLineService(service); }
bool ServiceSupports(const std::string& service, int position) {
  return ::ServiceSupports(service, position);
}

std::string MessagesPath() { return ApplicationDir + kMessagesFile; }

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
