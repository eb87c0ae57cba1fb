#include "storage/sent_not_filed.h"

#include "common/globals.h"
#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"
#include "storage/hand_over_marks.h"

namespace {

const char* const kNoteFile = "SentNotFiled.ini";
const char* const kSentSection = "Sent";

platform::ProfileFile NoteFile() { return platform::ProfileFile(ApplicationDir + kNoteFile); }

}  // namespace

bool NoteSentNotFiled(const std::string& id, const std::string& receipt) {
  // The hand-over mark takes it in place first: that needs no new room on a
  // full disk, nor a new file in a folder that takes none.
  if (MarkSent(id, receipt)) return true;
  return NoteFile().Edit([&](platform::ProfileData& data) {
    // A result text the file cannot hold as it is still leaves the note.
    const bool fits = platform::ProfileData::ValidNames(kSentSection, id, receipt);
    data.Set(kSentSection, id, fits ? receipt : std::string());
    return true;
  });
}

std::optional<std::string> SentNotFiledReceipt(const std::string& id) {
  if (const std::optional<HandOverMark> mark = HandOverMarkOf(id); mark && mark->status == HandOverMark::Status::Sent)
    return mark->receipt;
  const std::shared_ptr<const platform::ProfileData> data = NoteFile().ReadOrNull();
  if (!data) return std::nullopt;
  return data->Get(kSentSection, id);
}

void ForgetSentNotFiled(const std::string& id) {
  ClearHandOverMark(id);
  if (!platform::FileExists(ApplicationDir + kNoteFile)) return;
  NoteFile().Edit([&](platform::ProfileData& data) { return data.DeleteEntry(kSentSection, id); });
}
