#pragma once
// What the Outbox pass needs of the message store, the address book, the
// service table and the configuration, in one narrow place.
#include <string>
#include <vector>

// A message record as the pass reads it.
struct OutboxRecord {
  std::string id;
  std::string recipient;
  int type = 0;
  int state = 0;
  std::string folder;
  std::string receipt;
  std::vector<std::string> lines;
  bool whole = true;  // false for a record cut short: its lines are lost
};

// A service record as the dispatch reads it.
struct OutboxService {
  std::string name, accessId, apiId, accessPassword;
  std::string parameter1, parameter2, parameter3;
  int protocol = -1;
};

// A record the pass may have to handle, as the store's index and state entries tell.
struct OutboxCandidate {
  std::string id;
  int state = 0;
  int type = 0;
};

namespace outbox_store {

// The records in msQueued or msSending, oldest first, read afresh; no record
// is opened, so the cost follows these records, not the store's size.
std::vector<OutboxCandidate> Candidates();
// The record's state now; false when it no longer exists.
bool StateOf(const std::string& id, int& state);
// Compare-and-set of the record's state; false when another pass took it or
// it is gone. claimed, when given, receives the record as stored, lines included.
bool ClaimRecord(const std::string& id, int fromState, int toState, OutboxRecord* claimed = nullptr);
// Files a record the pass holds in msSending: its state, folder and result
// text in one write. True when stored, or when the record is gone or no
// longer in msSending (someone else changed it: nothing to file); false with
// the reason (naming the file) when the store refuses the write.
bool FileRecord(const std::string& id, int state, const std::string& folder,
                const std::string& receipt, std::string& error);
// True when any record is waiting to be sent.
bool AnyQueued();
// The number stored for an address-book name; false when the name is
// unknown, or (with error naming the file and the reason) when the address
// book cannot be read.
bool AddressNumber(const std::string& name, std::string& number, std::string& error);
// As AddressNumber, for the service table.
bool ReadService(const std::string& name, OutboxService& service, std::string& error);
bool IsInternetGateway(const std::string& service, int linkType);
bool IsMultiLineService(const std::string& service);
bool ServiceSupports(const std::string& service, int position);
// The message store's path (its signature tells the idle poll of a change).
std::string MessagesPath();

}  // namespace outbox_store

// The fields of the configuration in force that the pass reads.
struct OutboxConfig {
  int linkType = 0;
  std::string smsCentral, mobilePort, mobilePhoneSpeed, commPort, dialPrefix, senderId;
  int multipleMsgsDelay = 0;
};
namespace outbox_store {
OutboxConfig CurrentConfig();
}  // namespace outbox_store
