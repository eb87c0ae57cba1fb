#pragma once
// Listing one folder of the message store for the message list, without a
// widget: the records filed under the key that pass the filter, newest
// first, with the maker's gateway's delivery reports merged into the Sent
// folder first. The merge is stored in one write that changes a record only
// while it is still msSent, so a record another process changed meanwhile
// keeps its change and is shown as stored.
#include <functional>
#include <string>
#include <vector>

#include "storage/records.h"

// Whether a listing of folderKey fetches the delivery-report page: the
// internet link, a configured centre that offers delivery reports, the Sent
// folder, and no Outbox pass sending (passRunning).
bool DeliveryReportsWanted(const std::string& folderKey, bool passRunning);

// True while an Outbox pass (or a phone synchronisation) of any process
// holds the pass lock.
bool OutboxPassRunning();

// The records of the folder under filter, sorted by their date caption
// newest first. reportPage gives the delivery-report page ("" for none); it
// is asked only when a listed record was sent with a gateway message ID, so
// a listing with nothing to confirm makes no request. stamp is the time the
// merge writes into a result text ("yyyy/mm/dd hh:nn:ss").
std::vector<TMessageType> ListFolder(const std::string& folderKey, const std::string& filter,
                                     const std::function<std::string()>& reportPage,
                                     const std::string& stamp);
