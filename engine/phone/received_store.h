#pragma once
// The store step of the inbox synchronisation: one message read from a phone
// is decoded, its other party named from the address book, recognised when
// the store already holds it, and otherwise stored in "Inbox" (received) or
// "Sent" (stored outgoing). Two caches spare the databases a read per
// message; they are refilled at the first message of each run and kept up to
// date with what the run stores.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// What became of one message.
enum class StoreOutcome : int32_t {
  Stored = 1,          // a new record
  AlreadyStored = 0,   // the store holds it: nothing written
  Undecodable = -1,    // the PDU is cut short, has bad lengths, an unknown coding, fields no
                       // phone sends, or is not of the folder's type (a SUBMIT among the received)
  StoreFull = -2,      // the store is at its 999 records and has no sent message to purge
  StoreFailed = -3,    // the store could not be written
  StatusReport = -4,   // a delivery report, not a text: it is not stored
  Unstorable = -5,     // the text holds a letter the code page in force cannot hold: stored
                       // without it, it would be changed, so it is not stored
  Binary = -6,         // 8-bit data or addressed to an application port (a ring tone, a
                       // logo): no text, so it is not stored (binary_message.h)
};

// What the store step tells besides its outcome.
struct StoreDetails {
  char32_t unstorable = 0;  // for Unstorable: the first letter the code page cannot hold
  int purged = 0;           // old sent messages the store deleted to make room for this one
};

// True when the message is in the store after the step.
inline bool InStore(StoreOutcome outcome) {
  return outcome == StoreOutcome::Stored || outcome == StoreOutcome::AlreadyStored;
}

struct AddressCacheEntry {
  std::string Name;    // at most 30 characters
  std::string Number;  // at most 20 characters
};

struct MessageCacheEntry {
  std::string ID;         // at most 17 characters
  std::string Recipient;  // at most 30 characters
  int32_t Sent = 0;       // MsgState
  int32_t NbrMsgLines = 0;
};

// The name a message's number is stored under: the address-book entry whose
// number shares the longest ending with it (at least the last 9 characters,
// scored up to 16; among equal scores the earliest entry), else the number.
std::string NameForNumber(const std::vector<AddressCacheEntry>& addresses, const std::string& number);

// A decoded text as stored lines: split at CR, LF or CR LF; each line without
// leading and trailing characters of codes 0 to 32 and without control
// characters inside. A record holds at most 100 lines: the non-empty lines
// from the 100th on are joined with blanks into the last one, so no letter
// of a longer text is lost and the text reads the same at every copy.
std::vector<std::string> MessageLines(const std::string& text);

// The party of a number a phone gives, as stored recipients name it: the
// name the address book gives the number now, any address-book name whose
// number agrees (the last nine digits), or the number itself in any form
// that agrees. A message stored before its sender was added to the address
// book (or under a name since) is so recognised.
class Party {
 public:
  Party(const std::vector<AddressCacheEntry>& addresses, const std::string& number);
  bool IsRecipient(const std::string& recipient) const;

 private:
  std::string number_;
  std::set<std::string> names_;  // cut to a record's recipient field
};

class ReceivedMessageStore {
 public:
  // Room of each cache; the store holds at most 999 records, so a refill fits.
  static constexpr size_t kCacheRoom = 1000;

  // Stores one message. pdu: the hex line the phone listed; folder: "Inbox"
  // or "Sent"; reloadCaches: true for the first message of a run;
  // readingTime: "yyyymmddhhnnss", the stamp of a "Sent" message (an
  // outgoing PDU carries no time); receipt: the result text stored with it.
  // The caller reports what was not stored; nothing is written for it.
  // *details (when given) receives the letter of an Unstorable text and the
  // number of old sent messages purged to make room.
  StoreOutcome Add(const std::string& pdu, const std::string& folder, bool reloadCaches,
                   const std::string& readingTime, const std::string& receipt = "",
                   StoreDetails* details = nullptr);

  const std::vector<AddressCacheEntry>& Addresses() const { return addressCache_; }
  const std::vector<MessageCacheEntry>& Messages() const { return messageCache_; }

 private:
  void ReloadAddresses();
  void ReloadMessages();
  bool AlreadyStored(const std::string& folder, const std::string& number, const std::string& stamp,
                     const std::vector<std::string>& lines) const;
  void Remember(const std::string& id, const std::string& name, int32_t state, int32_t lines);

  std::vector<AddressCacheEntry> addressCache_;
  std::vector<MessageCacheEntry> messageCache_;
};

// The program's store step; its caches live for the whole run. sDevice is
// the phone's device name, which the stored result text names ("Inbox =>
// device", the sent text and the device). Returns the StoreOutcome as a
// number: 1 stored, 0 already stored, below 0 not stored.
int32_t AddMsgToFolder(const std::string& sPDU, const std::string& sFolder, bool bReloadCaches,
                       const std::string& sDevice, StoreDetails* details = nullptr);
