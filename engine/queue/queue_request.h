#pragma once
// Queueing a send request: the recipient expanded (">" and a contact-list
// name gives one record set per member, in the list's order), each member's
// records built afresh and stored in the Outbox as msQueued.
#include <string>
#include <vector>

#include "engine/queue/message_lines.h"
#include "engine/queue/command_line_request.h"

// The layout that the configuration in force gives (SystemConfig and the
// configured service's record).
MessageLineLayout CurrentMessageLineLayout();

struct QueueOutcome {
  std::vector<std::string> ids;     // every record stored, in order
  std::vector<std::string> errors;  // why a recipient or the whole request queued nothing
};

// Stores the records of the request; every record shares one ID prefix (the
// local time "yyyymmddhhnnss", taken once). Errors are also logged.
QueueOutcome QueueSendRequest(const MessageLineLayout& layout, const SendRequest& request);
