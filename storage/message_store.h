#pragma once
// Record-level operations shared by the engine and the windows: messages
// with their IDs and lines, contact lists with their members, the name lists,
// and reading a database file as text, section by section.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "storage/databases.h"
#include "storage/records.h"

// Stores one message in the message store and returns its ID: the 14-digit
// time prefix (yyyymmddhhnnss) and the first free 3-digit counter 000..998,
// allocated under the file's lock so processes queueing in the same second
// get different IDs. Folder "Inbox" stores msReceived, "Sent" msSent, both
// with the caller's result text (a message copied from a phone); any other
// folder msQueued in "Outbox" without one. Returns "" when nothing was stored
// (*outcome tells why: Full, Error, KeyTaken when all 999 counters are used).
// At 999 records old sent messages are purged to make room (databases.h);
// *purged (when given) receives how many.
std::string AddMessageToDB(const std::string& timePrefix, const std::string& recipient,
                           const std::vector<std::string>& lines, int32_t type,
                           const std::string& folder, DBResult* outcome = nullptr,
                           const std::string& receipt = "", int* purged = nullptr);

// One message for AddMessagesToDB.
struct NewMessage {
  std::string recipient;
  std::vector<std::string> lines;
  int32_t type = 0;
  std::string receipt = {};  // stored in "Inbox" and "Sent" only
};
// Stores several messages in one write (a contact list's records): the same
// rules as AddMessageToDB, with rising counters in the order given. Returns
// the IDs of the messages stored, which are the first ones given; *outcome is
// Done when all were stored, else why the rest were not. Nothing is stored
// when the write fails; *error, when given, then names the file and the reason.
// *purged, when given, receives how many old sent messages were purged to
// make room (none when the write failed).
std::vector<std::string> AddMessagesToDB(const std::string& timePrefix,
                                         const std::vector<NewMessage>& messages,
                                         const std::string& folder, DBResult* outcome = nullptr,
                                         std::string* error = nullptr, int* purged = nullptr);

// A number as a message record's entry holds it (the value as written after
// "="): decimal digits, with blanks around them; nullopt for a missing entry
// or anything else ("", "abc", "0x2", "-0"). The Outbox pass and the lists
// read a record's state and type through it, so a record whose state cannot
// be read is never taken for a queued one.
std::optional<int32_t> MessageFieldNumber(const std::optional<std::string>& written);

// A message as the Outbox pass first looks at it: key, state and type.
struct MessageState {
  std::string id;
  int32_t state = 0;
  int32_t type = 0;
};
// The messages whose state is one of states, oldest first (the sorted key
// order). Read from the store's parsed contents, which are re-read only when
// the file changed: no record is opened and nothing is recounted, so a store
// of sent messages costs little to look through.
std::vector<MessageState> DBMessagesInStates(const std::vector<int32_t>& states);
// The stored state of one message (kNoNumber when it cannot be read);
// nullopt when it has no record.
std::optional<int32_t> DBMessageState(const std::string& id);
// Whether the record holds its line count: a record cut short by a damaged
// file (it ends before it) has lost its lines and must not be sent.
bool DBMessageHasLineCount(const std::string& id);
// Whether any message is in state; stops at the first one found.
bool DBAnyMessageInState(int32_t state);
// Files a message: when its state is still expected, sets its state, folder
// and result text (cut to their fields) in one write, leaving its other
// fields as stored. Done, NotFound, StateDiffers or Error.
DBResult DBFileMessage(const std::string& id, int32_t expected, int32_t newState,
                       const std::string& folder, const std::string& receipt);

// The first count lines of a message (at most 100); empty lines for a
// missing record or lines beyond those stored.
std::vector<std::string> GetMessageLines(const std::string& id, int count);

// The non-empty members of a contact list in order; empty for "" or an
// unknown list.
std::vector<std::string> GetContactListMembers(const std::string& listName);
// Every contact list, in the order of the index, with the number of members
// a send to it uses (as GetContactListMembers gives them), from one reading
// of the file by the record functions' rule (record_snapshot.h). Raises a
// database error when the file cannot be read.
struct ContactListSize {
  std::string name;
  int members = 0;
};
std::vector<ContactListSize> ReadContactListSizes();
// Writes a contact list under newName; when oldName has a record it is
// replaced (a new name moves it). More than 999 members: Full, nothing
// stored.
DBResult SaveContactList(const std::string& newName, const std::string& oldName,
                         const std::vector<std::string>& members);

std::vector<std::string> GetContactListNames();   // sorted
std::vector<std::string> GetAddressBookNames();   // file order

// A database file as text, section by section (the lists read by the record
// functions' rule instead: record_snapshot.h): its lines from the first line
// holding "[" after the line holding "_Entries=" (empty when the file is
// missing or has no such line). CR LF, LF and a lone CR each end a line, as
// for the record functions.
std::vector<std::string> DBRecordLines(const std::string& path);

using TParsedRecord = std::variant<TAddressBook, TPagerService, TMessageType, TContactListInit>;

// What an integer field of a parsed record holds when its entry holds no
// number.
inline constexpr int32_t kNoNumber = INT32_MIN;

// The record of the section starting at position (kinds "AddressDB",
// "PagerDB", "MessagesDB", "ContactListDB"); position moves to the next
// section header or the end. nullopt at the end or for an unknown kind.
// An integer entry reads as the record functions read it (blanks around the
// number are no part of it). One that holds no number (except NbrMembers,
// which reads as 0) reads as kNoNumber, with "name=value" added to
// *unreadable; without unreadable it raises EConvertError, the position
// already at the next section. A message's numbers are read by
// MessageFieldNumber, and a message without "Sent" or "Type" holds no
// number there either.
std::optional<TParsedRecord> ParseDBRecord(const std::vector<std::string>& lines,
                                           size_t& position, const std::string& kind,
                                           std::vector<std::string>* unreadable = nullptr);
