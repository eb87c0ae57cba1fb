/*
 * Handles a reminder. When the item's Location starts with the marker, its Body is sent through
 * the main program to the recipient named after the marker. A Sent Items copy is then filed with a
 * subject derived from the result. Run does the work and may throw. HandleReminder turns any
 * exception into a single log line.
 */
#include "addin/reminder_trigger.h"

#include <exception>

#include "addin/hand_over.h"
#include "addin/sent_items.h"
#include "platform/core/text_lines.h"

namespace dorvane {

namespace {

bool StartsWithMarker(const std::string& location) {
  // The first five characters are compared after folding a-z to upper case, so "@sms@ Ann" matches
  // the marker.
  if (location.size() < 5) return false;
  for (size_t i = 0; i < 5; ++i) {
    char c = location[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != kReminderMarker[i]) return false;
  }
  return true;
}

void Run(mailclient::Item& item, HandOver& handOver,
         const std::function<std::vector<RecipientEntry>()>& recipients) {
  handOver.WriteSessionLog("Outlook reminder detected : " + item.DefaultValue(), false);
  const std::string location = item.Get("Location");
  if (!StartsWithMarker(location)) return;
  // The marker is five plain characters; the sixth separates.
  const std::string afterSeparator = location.substr(FirstCharacters(location, 6).size());
  const std::string target = platform::TrimLowBytes(afterSeparator);
  if (target.empty()) {
    handOver.WriteSessionLog("Outlook reminder without a recipient after @SMS@ : " + item.DefaultValue(), false);
    return;
  }
  if (target.front() == '>') {
    handOver.WriteSessionLog("Outlook reminder to a contact list refused : " + item.DefaultValue(), false);
    return;
  }
  const std::string body = item.Get("Body");
  std::string recipient = afterSeparator;
  // The copy names the person as the send form does: the contact's name,
  // or the text after the marker without the blanks around it.
  std::string copyTo = target;
  // Only the first entry whose shown text contains the target is looked at. It supplies the number
  // and trimmed name only when its text begins with the target: "Ann" matches "Ann Lee @ 0170".
  // Otherwise the untrimmed text after the separator is sent as it is.
  for (const auto& entry : recipients()) {
    const std::string shown = entry.Display();
    if (shown.find(target) == std::string::npos) continue;
    if (shown.compare(0, target.size(), target) == 0) {
      recipient = "[SMS:" + entry.number + "]";
      copyTo = platform::TrimLowBytes(entry.name);
    }
    break;
  }
  const int result = handOver.SendThroughMainProgram(body, recipient, false);
  try {
    handOver.SaveToSentItems(copyTo, SubjectFor(result), body);
  } catch (const std::exception& e) {
    handOver.WriteSessionLog(std::string("Sent Items copy failed : ") + e.what(), false);
  }
}

}  // namespace

mailclient::Result HandleReminder(mailclient::Item& item, HandOver& handOver,
                                  const std::function<std::vector<RecipientEntry>()>& recipients) {
  try {
    Run(item, handOver, recipients);
    return mailclient::kOk;
  } catch (const std::exception&) {
  }
  // Reached only after Run threw. Only a throw here yields kFailed.
  try {
    handOver.WriteSessionLog("Outlook reminder not supported : " + item.DefaultValue(), false);
    return mailclient::kOk;
  } catch (const std::exception&) {
    return mailclient::kFailed;
  }
}

}  // namespace dorvane
