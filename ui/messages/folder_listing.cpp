/*
 * Builds the message list's rows for one folder. ListFolder reads the folder's records under the
 * filter and asks reportPage for the delivery-report page only when a listed record still awaits a
 * report. MergeDeliveryReports folds that page into the sent rows, and the rows are then sorted by
 * date caption. DeliveryReportsWanted and OutboxPassRunning let the caller decide whether to pass
 * a reportPage at all.
 */
#include "ui/messages/folder_listing.h"

#include <algorithm>

#include "common/globals.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "engine/gateways/delivery_reports.h"
#include "engine/queue/pass_lock.h"
#include "storage/message_changes.h"
#include "storage/message_folders.h"
#include "storage/service_queries.h"
#include "ui/messages/message_rows.h"

bool DeliveryReportsWanted(const std::string& folderKey, bool passRunning) {
  return SystemConfig.LinkType == ltInternet && folderKey == folders::kSent && !passRunning &&
         ServiceSupports(SystemConfig.SMSCentral, scDeliveryReport);
}

// The probe alone decides: a pass counts as running only when the probe reports neither Held nor
// Unusable, so an unusable lock reads as no pass.
bool OutboxPassRunning() {
  const OutboxPassLock probe(ApplicationDir);
  return !probe.Held() && !probe.Unusable();
}

namespace {

// Applies the page to the Sent records among rows and stores what changed.
void MergeDeliveryReports(std::vector<TMessageType>& rows, const std::string& page,
                          const std::string& stamp) {
  std::vector<MessageChange> changes;
  std::vector<size_t> changedRows;
  std::vector<TMessageType> before;
  for (size_t i = 0; i < rows.size(); ++i) {
    TMessageType& record = rows[i];
    // A report may confirm a message that may have been sent.
    if (record.Sent != msSent && record.Sent != msMayHaveBeenSent) continue;
    const TMessageType stored = record;
    if (!MergeDeliveryReport(page, record, stamp)) continue;
    MessageChange c;
    c.id = record.ID;
    // onlyIn makes the write depend on the state as read, so a record another process changed
    // meanwhile is left alone and comes back as not Done.
    c.onlyIn = stored.Sent;
    c.state = record.Sent;
    // The folder only when it changes: a move made meanwhile stays.
    if (record.Folder != stored.Folder) c.folder = record.Folder;
    c.receipt = record.Receipt;
    changes.push_back(std::move(c));
    changedRows.push_back(i);
    before.push_back(stored);
  }
  if (changes.empty()) return;
  const std::vector<DBResult> results = DBChangeMessages(changes);
  // results run parallel to changes, and changedRows and before run parallel to both, so index k
  // names the same record in all four.
  for (size_t k = 0; k < results.size(); ++k) {
    if (results[k] == DBResult::Done) continue;
    // Not stored: the row shows the record as it was read.
    rows[changedRows[k]] = before[k];
    if (results[k] == DBResult::Error)
      SessionLog(0, "Messages.DB: the delivery report of " + before[k].ID + " could not be stored");
  }
}

bool AwaitsReport(const TMessageType& record) {
  return (record.Sent == msSent || record.Sent == msMayHaveBeenSent) && !GatewayMessageId(record.Receipt).empty();
}

}  // namespace

std::vector<TMessageType> ListFolder(const std::string& folderKey, const std::string& filter,
                                     const std::function<std::string()>& reportPage,
                                     const std::string& stamp) {
  std::vector<TMessageType> rows = ReadFolderMessages(ReadAllMessages(), folderKey, filter);
  // reportPage is called at most once, and only when some row is in a sent state with a gateway
  // message ID; an empty page merges nothing.
  if (reportPage && std::any_of(rows.begin(), rows.end(), AwaitsReport)) {
    const std::string page = reportPage();
    if (!page.empty()) MergeDeliveryReports(rows, page, stamp);
  }
  // By the date caption, as a click on that column compares: newest first.
  std::vector<std::pair<std::string, size_t>> order;
  order.reserve(rows.size());
  // The caption has a fixed width, so text order is time order. An ID of another length sorts by
  // its own text, and stable_sort keeps the read order among equal captions.
  for (size_t i = 0; i < rows.size(); ++i) order.emplace_back(UpperText(MessageDateCaption(rows[i].ID)), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<TMessageType> sorted;
  sorted.reserve(rows.size());
  for (const auto& entry : order) sorted.push_back(std::move(rows[entry.second]));
  return sorted;
}
