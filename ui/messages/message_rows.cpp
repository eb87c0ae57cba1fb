/*
 * Turns stored records and counts into the message list's texts, looking up each translated text
 * by key through GetMsgText.
 */
#include "ui/messages/message_rows.h"

#include <algorithm>

#include "common/language.h"
#include "common/text_helpers.h"
#include "storage/message_folders.h"
#include "storage/message_store.h"

std::vector<std::string> MessageListCaptions() {
  return {PadTextRight(GetMsgText("m143"), ' ', 16), PadTextRight(GetMsgText("m144"), ' ', 10),
          PadTextRight(GetMsgText("m145"), ' ', 7),  PadTextRight(GetMsgText("m146"), ' ', 20),
          PadTextRight(GetMsgText("m147"), ' ', 160), ""};
}

std::string MessageDateCaption(const std::string& id) {
  if (id.size() != static_cast<size_t>(TMessageType::kIDSize)) return id;
  // Slices fixed positions: "12345678901234567" gives "1234/56/78 90:12:34.567".
  return id.substr(0, 4) + "/" + id.substr(4, 2) + "/" + id.substr(6, 2) + " " + id.substr(8, 2) + ":" +
         id.substr(10, 2) + ":" + id.substr(12, 2) + "." + id.substr(14, 3);
}

std::string StateKey(int state) {
  switch (state) {
    case msQueued: return "m151";
    case msSending: return "m152";
    case msSent: return "m153";
    case msFailed: return "m154";
    case msReceived: return "m068";
    case msConfirmed: return "msgConfirmed";
    case msMayHaveBeenSent: return "msgMayHaveBeenSentState";
    // kNoNumber is not a stored state: RowState uses it for a record that MessageUnreadable
    // rejects.
    case kNoNumber: return "msgRecordUnreadable";
    default: return "";
  }
}

std::string StateText(int state) {
  const std::string key = StateKey(state);
  return key.empty() ? std::string() : GetMsgText(key);
}

bool EditableInMainWindow(int type) { return type == mtText || type == mtFlash || type == mtRingTone; }

int RowState(const TMessageType& record) { return MessageUnreadable(record) ? kNoNumber : record.Sent; }

std::vector<std::string> MessageRowTexts(const TMessageType& record) {
  // A type that cannot be read shows the line as stored.
  const bool lineIsText =
      EditableInMainWindow(record.Type) || record.Type == mtWAPDownload || record.Type == kNoNumber;
  return {MessageDateCaption(record.ID),
          record.Recipient,
          StateText(RowState(record)),
          record.Receipt,
          lineIsText ? record.Message[0] : GetMsgText("m041"),
          ""};
}

std::string MessageCountText(int count, const std::string& filter) {
  std::string text = std::to_string(count) + " " + GetMsgText("m026");
  // Only the closing bracket is added here; the m191 text and the filter come before it.
  if (!filter.empty()) text += "   " + GetMsgText("m191") + filter + "]";
  return text;
}

bool ResubmitOffered(int selectedRows, int state) {
  // Only a single selection qualifies; msQueued, msSending, msReceived and the unreadable state
  // never do.
  return selectedRows == 1 &&
         (state == msSent || state == msFailed || state == msConfirmed || state == msMayHaveBeenSent);
}

std::string NewFolderName(const std::vector<std::string>& nodeTexts) {
  auto taken = [&](const std::string& name) {
    return std::find(nodeTexts.begin(), nodeTexts.end(), name) != nodeTexts.end();
  };
  std::string name = "New";
  // Names compare exactly, so "new" in the tree does not take "New"; with New and New(1) taken,
  // the result is New(2).
  for (int n = 1; taken(name); ++n) name = "New(" + std::to_string(n) + ")";
  return name;
}
