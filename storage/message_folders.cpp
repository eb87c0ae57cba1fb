#include "storage/message_folders.h"

#include <map>
#include <set>

#include "common/session_log.h"
#include "common/text_helpers.h"
#include "storage/databases.h"
#include "storage/message_changes.h"
#include "storage/message_store.h"
#include "storage/record_snapshot.h"

namespace {

// The one reading of a message's numbers for the lists: an entry that holds
// no number reads as kNoNumber (its names and values go to unreadable),
// never as the state or type 0 would stand for.
TMessageType ListedMessage(const RecordSnapshot& snapshot, const std::string& key,
                           std::vector<std::string>& unreadable) {
  TMessageType m;
  m.FromRecord(snapshot.Record(key));
  // The folder as every write stores it: a TAB an earlier version wrote in
  // a folder name is the blank its node's key holds.
  m.Folder = BlankControlChars(m.Folder);
  unreadable = snapshot.UnreadableNumbers(key);
  for (const std::string& entry : unreadable) {
    const std::string name = TextBefore(entry, "=");
    if (SameText(name, "Type")) m.Type = kNoNumber;
    if (SameText(name, "Sent")) m.Sent = kNoNumber;
    if (SameText(name, "NbrMsgLines")) m.NbrMsgLines = kNoNumber;
  }
  // The state and the type by the Outbox pass's own rule, so a record the
  // pass would never take for queued is never listed as queued either.
  for (const char* name : {"Sent", "Type"}) {
    const std::optional<std::string> written = snapshot.Written(key, name);
    if (MessageFieldNumber(written)) continue;
    int32_t& field = std::string(name) == "Sent" ? m.Sent : m.Type;
    if (field == kNoNumber) continue;  // already named above
    field = kNoNumber;
    unreadable.push_back(std::string(name) + "=" + written.value_or("(missing)"));
  }
  return m;
}

// What each store's listings have logged as damaged: a damaged record is
// logged the first time a listing of its store meets it, not at every
// listing; once mended and damaged again, or in another store, it is
// logged again.
std::set<std::string>& ReportedDamage() {
  static std::map<std::string, std::set<std::string>> byStore;
  return byStore[fDB->DBMessages.FileName()];
}

// Logs the damage of one record unless it was logged already; returns what
// it stands for ("" for an undamaged record).
std::string ReportUnreadable(const std::string& id, const std::vector<std::string>& unreadable) {
  if (unreadable.empty()) return "";
  std::string entries;
  for (const std::string& entry : unreadable) entries += (entries.empty() ? "" : ", ") + entry;
  const std::string damage = id + "|" + entries;
  if (ReportedDamage().insert(damage).second)
    SessionLog(0, "Messages.DB: the record " + id + " holds no number in " + entries +
                      "; it is listed as unreadable");
  return damage;
}

}  // namespace

std::vector<TMessageType> ReadAllMessages() {
  std::vector<TMessageType> records;
  try {
    const RecordSnapshot snapshot(fDB->DBMessages, TMessageType::FieldList());
    records.reserve(snapshot.Keys().size());
    std::vector<std::string> unreadable;
    std::set<std::string> damaged;
    for (const std::string& key : snapshot.Keys()) {
      records.push_back(ListedMessage(snapshot, key, unreadable));
      if (std::string damage = ReportUnreadable(key, unreadable); !damage.empty()) damaged.insert(damage);
    }
    // A record mended since is forgotten, so new damage to it is logged again.
    ReportedDamage() = std::move(damaged);
  } catch (const EAPDException& e) {
    // A store that cannot be read lists nothing rather than failing.
    SessionLog(0, std::string("Messages.DB: ") + e.what());
  }
  return records;
}

bool ReadListedMessage(const std::string& id, TMessageType& record) {
  try {
    const RecordSnapshot snapshot(fDB->DBMessages, TMessageType::FieldList());
    const std::string key = LeftText(id, kMaxKeyLength);
    for (const std::string& listed : snapshot.Keys()) {
      if (!SameText(listed, key)) continue;
      std::vector<std::string> unreadable;
      record = ListedMessage(snapshot, listed, unreadable);
      ReportUnreadable(listed, unreadable);
      return true;
    }
  } catch (const EAPDException& e) {
    SessionLog(0, std::string("Messages.DB: ") + e.what());
  }
  return false;
}

bool MessageUnreadable(const TMessageType& record) {
  return record.Type == kNoNumber || record.Sent == kNoNumber || record.NbrMsgLines == kNoNumber;
}

std::vector<TMessageType> ReadFolderMessages(const std::vector<TMessageType>& all,
                                             const std::string& key, const std::string& filter) {
  const std::string wanted = UpperText(filter);
  std::vector<TMessageType> listed;
  for (const TMessageType& m : all) {
    if (m.Folder != key) continue;
    if (!wanted.empty() && UpperText(m.Message[0]).find(wanted) == std::string::npos) continue;
    listed.push_back(m);
  }
  return listed;
}

bool InFolderTree(const std::string& key, const std::string& folderKey) {
  return !folderKey.empty() && key.compare(0, folderKey.size(), folderKey) == 0;
}

FolderTreeCount CountFolderTreeMessages(const std::string& folderKey) {
  FolderTreeCount count;
  for (const TMessageType& m : ReadAllMessages()) {
    if (!InFolderTree(m.Folder, folderKey)) continue;
    if (m.Sent == msSending)
      ++count.sending;
    else
      ++count.deleted;
  }
  return count;
}

namespace {

FolderChange Apply(const std::vector<MessageChange>& changes) {
  FolderChange outcome;
  for (DBResult r : DBChangeMessages(changes)) {
    if (r == DBResult::Done)
      ++outcome.changed;
    else if (r == DBResult::StateDiffers)
      ++outcome.skippedSending;
    else if (r != DBResult::NotFound)
      ++outcome.failed;
  }
  return outcome;
}

}  // namespace

FolderChange RenameMsgFolder(const std::string& oldKey, const std::string& newKey) {
  std::vector<MessageChange> changes;
  for (const TMessageType& m : ReadAllMessages()) {
    if (!InFolderTree(m.Folder, oldKey)) continue;
    MessageChange c;
    c.id = m.ID;
    c.folder = newKey + m.Folder.substr(oldKey.size());
    changes.push_back(std::move(c));
  }
  return Apply(changes);
}

FolderChange RefileMessages(const std::vector<std::string>& ids, const std::string& folderKey) {
  std::vector<MessageChange> changes;
  for (const std::string& id : ids) {
    MessageChange c;
    c.id = id;
    c.folder = folderKey;
    changes.push_back(std::move(c));
  }
  return Apply(changes);
}

FolderChange DeleteMsgFolder(const std::string& folderKey) {
  std::vector<MessageChange> changes;
  for (const TMessageType& m : ReadAllMessages()) {
    if (!InFolderTree(m.Folder, folderKey)) continue;
    MessageChange c;
    c.id = m.ID;
    c.notIn = msSending;
    c.remove = true;
    changes.push_back(std::move(c));
  }
  return Apply(changes);
}
