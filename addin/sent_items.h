#pragma once
// Filing the copy of a sent message in the mail client's Sent Items: a post
// item saved with Subject and Body, turned into a mail ("IPM.Note") and
// saved, then fetched again by its EntryID (only then is it a mail object
// with a To) to set To. Errors of the object model reach the caller.
#include <string>

#include "addin/host/object_model.h"
#include "addin/process_wait.h"

namespace dorvane {

inline constexpr const char* kSubjectSent = "@SMS@ sent";
inline constexpr const char* kSubjectFailed = "@SMS@ failed";
inline constexpr const char* kSubjectPending = "@SMS@ pending";
// The program's exit code 3: the message went out and only the program's
// own filing of it failed; reporting it failed would invite sending it twice.
inline constexpr int kResultSentNotFiled = 3;
inline const char* SubjectFor(int result) {
  if (result == kResultPending) return kSubjectPending;
  return result == 0 || result == kResultSentNotFiled ? kSubjectSent : kSubjectFailed;
}

void SaveToSentItems(mailclient::Application& application, const std::string& to, const std::string& subject,
                     const std::string& body);

}  // namespace dorvane
