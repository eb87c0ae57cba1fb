/*
 * Holds the send form's state without widgets: the entries, the selected index, the message and
 * the flash flag. MakeRequest turns that state into a request. SendFromForm and FileAndReport send
 * it, file a Sent Items copy and log the subject derived from the result.
 */
#include "addin/send_form_presenter.h"

#include <exception>

#include "addin/hand_over.h"
#include "addin/sent_items.h"
#include "platform/core/text_lines.h"

namespace dorvane {

SendFormPresenter::SendFormPresenter(std::vector<RecipientEntry> entries) : entries_(std::move(entries)) {
  // The first entry is preselected. -1 means no recipient, and MakeRequest then leaves recipient
  // and name empty.
  selected_ = entries_.empty() ? -1 : 0;
}

void SendFormPresenter::Select(int index) {
  if (index >= 0 && index < static_cast<int>(entries_.size())) selected_ = index;
}

void SendFormPresenter::SetMessage(const std::string& utf8) {
  // Only the first kMaxMessageCharacters characters are kept, so the stored message can be shorter
  // than the typed text.
  message_ = FirstCharacters(utf8, kMaxMessageCharacters);
}

std::string SendFormPresenter::CounterText() const {
  return std::to_string(CharacterCount(message_)) + " character(s)";
}

SendFormPresenter::Request SendFormPresenter::MakeRequest() const {
  Request request;
  if (selected_ >= 0) {
    request.recipient = "[SMS:" + entries_[selected_].number + "]";
    request.name = platform::TrimLowBytes(entries_[selected_].name);
  }
  request.text = message_;
  request.flash = flash_;
  return request;
}

std::string SendFromForm(HandOver& handOver, const SendFormPresenter::Request& request) {
  return FileAndReport(handOver, request,
                       handOver.SendThroughMainProgram(request.text, request.recipient, request.flash));
}

std::string FileAndReport(HandOver& handOver, const SendFormPresenter::Request& request, int result) {
  const std::string subject = SubjectFor(result);
  try {
    // A failed copy is logged, and the subject is still logged and returned.
    handOver.SaveToSentItems(request.name, subject, request.text);
  } catch (const std::exception& e) {
    handOver.WriteSessionLog(std::string("Sent Items copy failed : ") + e.what(), false);
  }
  handOver.WriteSessionLog(subject, true);
  return subject;
}

}  // namespace dorvane
