#pragma once
// A reminder whose item's Location starts with "@SMS@" (any case) sends the
// item's Body as a text message. The recipient follows the marker after one
// separating character: the first send-form entry that contains it gives
// the number when the entry begins with it; otherwise the text itself goes
// to the program, which resolves it (an address-book name or "[SMS:...]").
// Nothing is sent for an empty recipient or a contact list (">name").
// Every send leaves a Sent Items copy; any error is logged as "Outlook
// reminder not supported"; only an error in that last line reaches the
// mail client.
#include <functional>
#include <vector>

#include "addin/addin_services.h"
#include "addin/host/object_model.h"
#include "addin/recipient_list.h"

namespace dorvane {

inline constexpr const char* kReminderMarker = "@SMS@";

mailclient::Result HandleReminder(mailclient::Item& item, HandOver& handOver,
                                  const std::function<std::vector<RecipientEntry>()>& recipients);

}  // namespace dorvane
