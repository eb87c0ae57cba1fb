/*
 * Updates a Sent record from the gateway's report page. GatewayMessageId takes the ID from the
 * record's result text, FindDeliveryReport scans the page lines for that ID, and
 * MergeDeliveryReport sets the state and appends to the result text.
 */
#include "engine/gateways/delivery_reports.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/text_helpers.h"
#include "platform/core/text_lines.h"

std::string GatewayMessageId(const std::string& receipt) {
  // PosText is taken as 1-based with 0 for absent. For "OK MsgID=77", at is 4, and substr(3 + 6)
  // returns "77".
  const int at = PosText("MsgID=", receipt);
  if (at == 0) return "";
  return receipt.substr(static_cast<size_t>(at - 1) + 6);
}

DeliveryReport FindDeliveryReport(const std::string& page, const std::string& gatewayId) {
  DeliveryReport report;
  if (gatewayId.empty()) return report;
  for (const std::string& line : platform::SplitLines(page, platform::LineEnds::kLineFeed)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.compare(0, colon, gatewayId) != 0) continue;
    // rest keeps the colon, so the prefix tests and substr(3) all count from it.
    const std::string rest = line.substr(colon);
    if (rest.rfind(":1:", 0) == 0) {
      report.delivered = true;
    } else if (rest.rfind(":2:", 0) == 0 && !report.refused) {
      report.refused = true;
      report.reason = rest.substr(3);
    }
  }
  return report;
}

bool MergeDeliveryReport(const std::string& page, TMessageType& record, const std::string& stamp) {
  const DeliveryReport report = FindDeliveryReport(page, GatewayMessageId(record.Receipt));
  if (report.delivered) {
    record.Sent = msConfirmed;
    record.Receipt = LeftText(record.Receipt + ", " + GetMsgText("msgConfirmed") + " @ " + stamp,
                              TMessageType::kReceiptSize);
  }
  // This runs after the delivered branch, so when both kinds of report appear, msFailed and the
  // Failed folder win, and the receipt carries both notes, cut to kReceiptSize.
  if (report.refused) {
    record.Sent = msFailed;
    record.Folder = folders::kFailed;
    record.Receipt = LeftText(record.Receipt + ", " + GetMsgText("m154") + " @ " + stamp + ", " +
                                  BlankControlChars(report.reason),
                              TMessageType::kReceiptSize);
  }
  return report.delivered || report.refused;
}
