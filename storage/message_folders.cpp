#include "storage/message_folders.h"

#include <map>
#include <set>

#include "common/session_log.h"
#include "common/text_helpers.h"
#include "storage/databases.h"
#include "storage/message_changes.h"
#include "storage/message_store.h"

std::vector<TMessageType> ReadAllMessages() {
  // Each damaged record is logged the first time a listing of its store
  // meets it, not at every listing; once mended and damaged again, or in
  // another store, it is logged again.
  static std::map<std::string, std::set<std::string>> reportedByStore;
  std::set<std::string>& reported = reportedByStore[fDB->DBMessages.FileName()];
  std::set<std::string> damaged;
  std::vector<TMessageType> records;
  const std::vector<std::string> lines = DBRecordLines(fDB->DBMessages.FileName());
  size_t position = 0;
  std::vector<std::string> unreadable;
  while (auto parsed = ParseDBRecord(lines, position, "MessagesDB", &unreadable)) {
    records.push_back(std::get<TMessageType>(*parsed));
    if (unreadable.empty()) continue;
    const std::string& id = records.back().ID;
    std::string entries;
    for (const std::string& entry : unreadable) entries += (entries.empty() ? "" : ", ") + entry;
    const std::string damage = id + "|" + entries;
    if (damaged.insert(damage).second && !reported.count(damage))
      SessionLog(0, "Messages.DB: the record " + id + " holds no number in " + entries +
                        "; it is listed as unreadable");
    unreadable.clear();
  }
  reported = std::move(damaged);
  return records;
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

int CountFolderTreeMessages(const std::string& folderKey) {
  int count = 0;
  for (const TMessageType& m : ReadAllMessages())
    if (InFolderTree(m.Folder, folderKey)) ++count;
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
