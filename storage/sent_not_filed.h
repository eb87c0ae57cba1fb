#pragma once
// Messages that went out but could not be filed under "Sent" (the message
// store refused the write: no room, a file-size limit, a read-only store).
// Such a record stays in msSending; this note, a small file of its own
// ("SentNotFiled.ini" in ApplicationDir), tells the next pass that it was
// sent, so it is filed under "Sent" then and never taken for a send that was
// interrupted (which the user might send again). The record's hand-over mark
// (storage/hand_over_marks.h) takes the note first, in place.
#include <optional>
#include <string>

// Notes that the message id was sent with this result text. False (with
// platform::LastFileError) when the note cannot be written either.
bool NoteSentNotFiled(const std::string& id, const std::string& receipt);
// The result text noted for id; nullopt when id was not noted.
std::optional<std::string> SentNotFiledReceipt(const std::string& id);
// Drops the note of id once the record is filed.
void ForgetSentNotFiled(const std::string& id);
