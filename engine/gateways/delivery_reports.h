#pragma once
// The maker's gateway's delivery reports, merged into the records of the
// Sent folder. The page holds one report a line: the gateway's message ID,
// then ":1:" (delivered) or ":2:" and the gateway's reason (not delivered).
#include <string>

#include "storage/records.h"

struct DeliveryReport {
  bool delivered = false;
  bool refused = false;
  std::string reason;  // of a refusal, without the line end
};

// The gateway's message ID a send left at the end of its result text, after
// "MsgID=" (any case); empty when there is none.
std::string GatewayMessageId(const std::string& receipt);

// The reports for one message ID. A line counts only when the text before
// its first ":" is exactly the ID, so "77" never takes the report of "177".
DeliveryReport FindDeliveryReport(const std::string& page, const std::string& gatewayId);

// Applies the page's reports to a Sent record: delivered makes it
// msConfirmed, refused msFailed in "Failed", each with the report and the
// time (stamp, "yyyy/mm/dd hh:nn:ss") added to its result text. A record
// whose result text names no message ID is never touched. True when the
// record changed (the caller stores it).
bool MergeDeliveryReport(const std::string& page, TMessageType& record, const std::string& stamp);
