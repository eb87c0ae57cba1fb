#include "storage/sent_not_filed.h"

#include "common/globals.h"
#include "platform/core/profile_file.h"

namespace {

const char* const kNoteFile = "SentNotFiled.ini";
const char* const kSentSection = "Sent";

platform::ProfileFile NoteFile() { return platform::ProfileFile(ApplicationDir + kNoteFile); }

}  // namespace

bool NoteSentNotFiled(const std::string& id, const std::string& receipt) {
  return NoteFile().Edit([&](platform::ProfileData& data) {
    // A result text the file cannot hold as it is still leaves the note.
    const bool fits = platform::ProfileData::ValidNames(kSentSection, id, receipt);
    data.Set(kSentSection, id, fits ? receipt : std::string());
    return true;
  });
}

std::optional<std::string> SentNotFiledReceipt(const std::string& id) {
  const std::shared_ptr<const platform::ProfileData> data = NoteFile().ReadOrNull();
  if (!data) return std::nullopt;
  return data->Get(kSentSection, id);
}

void ForgetSentNotFiled(const std::string& id) {
  NoteFile().Edit([&](platform::ProfileData& data) { return data.DeleteEntry(kSentSection, id); });
}
