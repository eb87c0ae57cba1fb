/*
 * Applies a batch of message changes in one Transact on the Messages store. Each change is looked
 * up by its ID cut to the key size, its stored Sent is checked against onlyIn and notIn, and then
 * the record is deleted or only the named entries are rewritten. Results start as Error and each
 * is set as its change is handled. A failing delete returns its code from the body. An exception
 * sets every result back to Error. The file is flushed only when some change marked the contents
 * for saving.
 */
#include "storage/message_changes.h"

#include "common/text_helpers.h"
#include "storage/ini_engine.h"
#include "storage/records.h"

namespace {

// As a whole record is written: control characters become blanks, the value
// is cut to its field, and an empty text removes its entry.
void SetText(platform::ProfileData& data, const std::string& key, const char* field,
             const std::string& text, int size) {
  const std::string value = LeftText(BlankControlChars(text), size);
  if (value.empty())
    data.DeleteEntry(key, field);
  else
    data.Set(key, field, StoredTextForm(value));
}

}  // namespace

std::vector<DBResult> DBChangeMessages(const std::vector<MessageChange>& changes) {
  std::vector<DBResult> results(changes.size(), DBResult::Error);
  if (changes.empty()) return results;
  TApdIniDBase& db = fDB->DBMessages;
  try {
    DBCheckChanged(db);
    bool written = false;
    db.Transact([&](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
      for (size_t i = 0; i < changes.size(); ++i) {
        const MessageChange& c = changes[i];
        const std::string key = LeftText(c.id, TMessageType::kIDSize);
        if (!iKeyExists(engine, data, key)) {
          results[i] = DBResult::NotFound;
          continue;
        }
        // A record with no Sent entry counts as state 0 when onlyIn and notIn are compared.
        const int32_t stored = static_cast<int32_t>(TextToInt(data.GetString(key, "Sent", "0")));
        if ((c.onlyIn && stored != *c.onlyIn) || (c.notIn && stored == *c.notIn)) {
          results[i] = DBResult::StateDiffers;
          continue;
        }
        if (c.remove) {
          if (int code = iDelIniRecord(engine, data, key)) return code;
        } else {
          if (c.state) data.Set(key, "Sent", std::to_string(*c.state));
          if (c.folder) SetText(data, key, "Folder", *c.folder, TMessageType::kFolderSize);
          if (c.receipt) SetText(data, key, "Receipt", *c.receipt, TMessageType::kReceiptSize);
        }
        results[i] = DBResult::Done;
        save = true;
      }
      // Copied out so the flush after Transact knows whether any change was made.
      written = save;
      return 0;
    });
    if (written) DBFlush(db);
  } catch (const std::exception&) {
    std::fill(results.begin(), results.end(), DBResult::Error);
  }
  return results;
}
