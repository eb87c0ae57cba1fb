#pragma once
// The Messages tab's changes to message records, without a widget. Each
// works on record IDs (never on what a row shows) and writes through the
// state-checked change of the store, so it touches only the entries it
// names and never undoes a pass that claimed a record meanwhile.
#include <string>
#include <vector>

#include "storage/records.h"

// Moving rows to a folder: the IDs in list order. A record that cannot be
// read stops the move there (logged); the ones before it are moved in one
// write. moved: the IDs whose records now carry the key.
struct MoveOutcome {
  std::vector<std::string> moved;
  std::string unreadable;  // the ID the move stopped at; "" when none
  bool writeFailed = false;
};
MoveOutcome MoveMessages(const std::vector<std::string>& ids, const std::string& folderKey);

// Deleting rows: the IDs in list order. A record being sent (as the store
// holds it now) stops the deletion there; the ones before it are deleted in
// one write, each only while it is still not being sent.
struct DeleteOutcome {
  std::vector<std::string> deleted;
  std::string sending;  // the ID the deletion stopped at; "" when none
  bool writeFailed = false;
};
DeleteOutcome DeleteMessages(const std::vector<std::string>& ids);

// Queuing one record again: state msQueued in "Outbox", its ID, lines and
// result text kept. Refused for a record that cannot be read (logged) and
// for one being sent.
enum class ResubmitResult { Queued, Unreadable, Sending, WriteFailed };
ResubmitResult ResubmitMessage(const std::string& id);

// The record as stored; false (and a log line) when it cannot be read.
bool ReadMessageRecord(const std::string& id, TMessageType& record);
