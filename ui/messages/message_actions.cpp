/*
 * Reads records by ID, then hands all of one action's planned changes to DBChangeMessages in a
 * single call, whose results come back in the order of the changes. Moves and deletes stop
 * planning at the first ID that may not go, but still write the ones planned before it. Deletes
 * and resubmits carry notIn msSending, so the store refuses them for a record a pass claimed
 * meanwhile.
 */
#include "ui/messages/message_actions.h"

#include "common/globals.h"
#include "common/session_log.h"
#include "storage/databases.h"
#include "storage/message_changes.h"

bool ReadMessageRecord(const std::string& id, TMessageType& record) {
  TMessageType read;
  const DBResult result = DBGetRecord(fDB->DBMessages, id, read);
  if (result != DBResult::Done) {
    SessionLog(0, "Messages.DB: the message " + id + " cannot be read (" + DBResultText(result) +
                      "); it is left as it is");
    return false;
  }
  // record is written only on success; on failure the caller's record keeps what it held.
  record = std::move(read);
  return true;
}

MoveOutcome MoveMessages(const std::vector<std::string>& ids, const std::string& folderKey) {
  MoveOutcome outcome;
  std::vector<MessageChange> changes;
  for (const std::string& id : ids) {
    TMessageType record;
    if (!ReadMessageRecord(id, record)) {
      outcome.unreadable = id;
      break;
    }
    MessageChange c;
    c.id = id;
    c.folder = folderKey;
    changes.push_back(std::move(c));
  }
  const std::vector<DBResult> results = DBChangeMessages(changes);
  // Results other than Done and Error, such as NotFound, leave the ID out of moved without setting
  // writeFailed.
  for (size_t i = 0; i < results.size(); ++i) {
    if (results[i] == DBResult::Done) {
      outcome.moved.push_back(changes[i].id);
    } else if (results[i] == DBResult::Error) {
      outcome.writeFailed = true;
    }
  }
  return outcome;
}

DeleteOutcome DeleteMessages(const std::vector<std::string>& ids) {
  DeleteOutcome outcome;
  std::vector<MessageChange> changes;
  for (const std::string& id : ids) {
    TMessageType record;
    // A record gone already needs no deleting; its row goes all the same.
    if (DBGetRecord(fDB->DBMessages, id, record) == DBResult::Done && record.Sent == msSending) {
      outcome.sending = id;
      break;
    }
    MessageChange c;
    c.id = id;
    c.notIn = msSending;
    c.remove = true;
    changes.push_back(std::move(c));
  }
  const std::vector<DBResult> results = DBChangeMessages(changes);
  for (size_t i = 0; i < results.size(); ++i) {
    // NotFound counts as deleted, so a row whose record went meanwhile is removed too.
    if (results[i] == DBResult::Done || results[i] == DBResult::NotFound) {
      outcome.deleted.push_back(changes[i].id);
    } else if (results[i] == DBResult::StateDiffers) {
      // Claimed by a pass between the look and the write.
      if (outcome.sending.empty()) outcome.sending = changes[i].id;
    } else {
      outcome.writeFailed = true;
    }
  }
  return outcome;
}

ResubmitResult ResubmitMessage(const std::string& id) {
  TMessageType record;
  if (!ReadMessageRecord(id, record)) return ResubmitResult::Unreadable;
  if (record.Sent == msSending) return ResubmitResult::Sending;
  MessageChange c;
  c.id = id;
  c.notIn = msSending;
  c.state = msQueued;
  c.folder = folders::kOutbox;
  // One change gives one result, so front() is that change's result.
  const std::vector<DBResult> results = DBChangeMessages({c});
  switch (results.front()) {
    case DBResult::Done: return ResubmitResult::Queued;
    case DBResult::StateDiffers: return ResubmitResult::Sending;
    case DBResult::NotFound:
      SessionLog(0, "Messages.DB: the message " + id + " is no longer stored; it is not queued");
      return ResubmitResult::Unreadable;
    default: return ResubmitResult::WriteFailed;
  }
}
