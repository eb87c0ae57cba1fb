#pragma once
// Several changes to message records in one write under the store's lock.
// Each change is checked against the record's state as stored at that moment
// and touches only the entries it names, so a pass of another process that
// claimed a record meanwhile is never undone by a stale copy (the Messages
// tab's move, delete, resubmit and delivery-report merge).
#include <optional>
#include <string>
#include <vector>

#include "storage/databases.h"

struct MessageChange {
  std::string id;
  std::optional<int32_t> onlyIn;     // change only a record in this state
  std::optional<int32_t> notIn;      // leave a record in this state alone (msSending)
  bool remove = false;               // delete the record
  std::optional<int32_t> state;      // new Sent
  std::optional<std::string> folder;   // new Folder (cut to its field)
  std::optional<std::string> receipt;  // new Receipt (cut to its field)
};

// One result per change, in order: Done, NotFound, StateDiffers (onlyIn or
// notIn kept it) or Error (nothing was written: every result is Error).
std::vector<DBResult> DBChangeMessages(const std::vector<MessageChange>& changes);
