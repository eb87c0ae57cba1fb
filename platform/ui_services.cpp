/*
 * Holds the process-wide UiServices pointer, starting at a silent fallback that answers without
 * showing anything, and implements the recording fake for tests. The fake appends a Call for each
 * request and returns queued answers from the front, falling back to OK or an empty path when its
 * queue runs out; Ask can instead park the callback until AnswerHeldAsk supplies the button.
 */
#include "platform/ui_services.h"

namespace platform {
namespace {

// Until the application installs the real services: no window appears, boxes
// answer as if their default button were pressed, dialogs as cancelled.
class SilentUiServices : public UiServices {
 public:
  int MessageBox(void*, const std::string&, const std::string&, unsigned flags, int) override {
    // The low four bits select the button set and the default-button bits choose which button
    // counts as pressed; 0x104 (YesNo, second default) answers kIdNo.
    switch (flags & 0xF) {
      case kBoxOkCancel: return (flags & kBoxDefault2) ? kIdCancel : kIdOk;
      case kBoxAbortRetryIgnore: return (flags & kBoxDefault3) ? kIdIgnore : (flags & kBoxDefault2) ? kIdRetry : kIdAbort;
      case kBoxYesNoCancel: return (flags & kBoxDefault3) ? kIdCancel : (flags & kBoxDefault2) ? kIdNo : kIdYes;
      case kBoxYesNo: return (flags & kBoxDefault2) ? kIdNo : kIdYes;
      case kBoxRetryCancel: return (flags & kBoxDefault2) ? kIdCancel : kIdRetry;
      default: return kIdOk;
    }
  }
  std::string OpenFileDialog(const std::string&, const std::string&) override { return ""; }
  std::string SaveFileDialog(const std::string&, const std::string&, const std::string&,
                             const std::string&) override {
    return "";
  }
  void Beep() override {}
  bool OpenUrl(const std::string&) override { return false; }
};

SilentUiServices gSilent;
UiServices* gCurrent = &gSilent;

template <typename T>
T TakeFront(std::vector<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T value = queue.front();
  // Erasing the front shifts the vector, so answers come back in the order they were queued.
  queue.erase(queue.begin());
  return value;
}

}  // namespace

UiServices& Ui() { return *gCurrent; }
void SetUiServices(UiServices* services) { gCurrent = services ? services : &gSilent; }

int RecordingUiServices::MessageBox(void*, const std::string& caption, const std::string& text,
                                    unsigned flags, int) {
  calls.push_back(Call{"box", caption, text, flags});
  return TakeFront(boxAnswers, static_cast<int>(kIdOk));
}

std::string RecordingUiServices::OpenFileDialog(const std::string& filter, const std::string& defaultPath) {
  calls.push_back(Call{"open", filter, defaultPath, 0});
  return TakeFront(fileAnswers, std::string());
}

std::string RecordingUiServices::SaveFileDialog(const std::string& filter, const std::string& defaultPath,
                                                const std::string& defaultExt, const std::string& title) {
  calls.push_back(Call{"save", title, filter + "|" + defaultPath + "|" + defaultExt, 0});
  return TakeFront(fileAnswers, std::string());
}

void RecordingUiServices::Beep() { calls.push_back(Call{"beep", "", "", 0}); }

void RecordingUiServices::Ask(void* owner, const std::string& caption, const std::string& text, unsigned flags,
                              int buttonLanguage, std::function<void(int)> answered) {
  if (!holdAsks) {
    // Without holdAsks the answer goes through MessageBox, so the box is recorded once and
    // answered from boxAnswers like a plain box.
    answered(MessageBox(owner, caption, text, flags, buttonLanguage));
    return;
  }
  calls.push_back(Call{"box", caption, text, flags});
  heldAsks_.push_back(std::move(answered));
}

void RecordingUiServices::AnswerHeldAsk(int answer) {
  if (heldAsks_.empty()) return;
  // The callback is moved out and removed before it runs, so a callback that asks again queues
  // behind the remaining ones rather than being answered twice.
  std::function<void(int)> answered = std::move(heldAsks_.front());
  heldAsks_.erase(heldAsks_.begin());
  answered(answer);
}

bool RecordingUiServices::OpenUrl(const std::string& url) {
  calls.push_back(Call{"url", "", url, 0});
  return urlOpens;
}

}  // namespace platform
