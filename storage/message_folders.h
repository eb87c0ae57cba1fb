#pragma once
// The message store by folder key, as the Messages tab lists and changes it.
// A user folder's key is its tree path ("Messages/Folders/Work/"), so the key
// of a sub-folder begins with the key of its parent; renaming or deleting a
// folder carries its sub-folders' messages along.
#include <string>
#include <vector>

#include "storage/records.h"

// Every message record in the order of the index, read from the file as it
// is now by the record functions' rule (record_snapshot.h), so a list shows
// the state, folder and recipient a send uses. A record with an integer
// entry that holds no number is read all the same, that field as kNoNumber
// (logged once), and the walk goes on past it. A store that cannot be read
// gives none (logged).
std::vector<TMessageType> ReadAllMessages();
// One record read as ReadAllMessages reads it; false when id has no record.
bool ReadListedMessage(const std::string& id, TMessageType& record);
// Whether a record read by ReadAllMessages has a field that could not be read.
bool MessageUnreadable(const TMessageType& record);

// The records filed under exactly this key whose first line holds the filter
// (ignoring case; an empty filter holds everything), in file order.
std::vector<TMessageType> ReadFolderMessages(const std::vector<TMessageType>& all,
                                             const std::string& key, const std::string& filter);

// True when key is folderKey or the key of one of its sub-folders.
bool InFolderTree(const std::string& key, const std::string& folderKey);

// What a folder operation did, in one write: records changed or removed,
// records left alone because a pass is sending them, and records the write
// failed for.
struct FolderChange {
  int changed = 0;
  int skippedSending = 0;
  int failed = 0;
};
// The records the folder and its sub-folders hold, as a delete of the
// folder would treat them: those it deletes, and those it keeps because a
// pass is sending them.
struct FolderTreeCount {
  int deleted = 0;
  int sending = 0;
};
FolderTreeCount CountFolderTreeMessages(const std::string& folderKey);
// Gives the records of the folder and its sub-folders the new key in place
// of the old one (cut to the field's size).
FolderChange RenameMsgFolder(const std::string& oldKey, const std::string& newKey);
// Files the records of ids under folderKey (their other fields as
// stored), in one write.
FolderChange RefileMessages(const std::vector<std::string>& ids, const std::string& folderKey);
// Deletes the records of the folder and its sub-folders, but none that is
// being sent.
FolderChange DeleteMsgFolder(const std::string& folderKey);
