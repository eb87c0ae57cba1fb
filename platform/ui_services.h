#pragma once
// Boxes, file dialogs, beeps, help and browser starts go through this one
// interface. The Qt implementation lives with the widgets; tests install the
// recording fake; a command-line run never shows a box (callers log instead).
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Box flags, with the Windows values the stored settings and callers use.
enum BoxFlags : unsigned {
  kBoxOk = 0x0, kBoxOkCancel = 0x1, kBoxAbortRetryIgnore = 0x2, kBoxYesNoCancel = 0x3,
  kBoxYesNo = 0x4, kBoxRetryCancel = 0x5,
  kBoxIconError = 0x10, kBoxIconQuestion = 0x20, kBoxIconWarning = 0x30, kBoxIconInformation = 0x40,
  kBoxDefault2 = 0x100, kBoxDefault3 = 0x200,
};
// Pressed buttons.
enum BoxResult : int { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7 };

class UiServices {
 public:
  virtual ~UiServices() = default;
  // Texts are ANSI. owner may be null. buttonLanguage: 1 English, 2 German, else system.
  virtual int MessageBox(void* owner, const std::string& caption, const std::string& text,
                         unsigned flags, int buttonLanguage) = 0;
  // The same box without blocking: it shows, the caller returns at once,
  // and `answered` gets the pressed button when the user answers. Whatever
  // runs meanwhile (a send waiting for its peer) goes on while it is open.
  // This default answers at once, through MessageBox.
  virtual void Ask(void* owner, const std::string& caption, const std::string& text, unsigned flags,
                   int buttonLanguage, std::function<void(int)> answered) {
    answered(MessageBox(owner, caption, text, flags, buttonLanguage));
  }
  // Filters and titles are ANSI texts; paths (the default one and the chosen
  // one) are in the system's encoding, as files are opened with them. The
  // chosen path, or "" when cancelled.
  virtual std::string OpenFileDialog(const std::string& filter, const std::string& defaultPath) = 0;
  virtual std::string SaveFileDialog(const std::string& filter, const std::string& defaultPath,
                                     const std::string& defaultExt, const std::string& title) = 0;
  virtual void Beep() = 0;
  // Opens a URL or local file in the default browser, without waiting.
  virtual bool OpenUrl(const std::string& url) = 0;
};

// The services in force. Until the application installs the real one, a
// silent default shows nothing: boxes answer their default button, dialogs
// answer cancelled.
UiServices& Ui();
void SetUiServices(UiServices* services);  // not owned; null restores the silent default

// Records every call and answers from a queue (tests). kind is "box"
// (caption, text, flags), "open" (caption = filter, text = default path),
// "save" (caption = title, text = "filter|default path|default extension"),
// "beep" or "url" (text = the URL).
class RecordingUiServices : public UiServices {
 public:
  struct Call { std::string kind, caption, text; unsigned flags = 0; };
  std::vector<Call> calls;
  std::vector<int> boxAnswers;            // consumed front first; kIdOk when empty
  std::vector<std::string> fileAnswers;   // consumed front first; "" when empty
  bool urlOpens = true;                   // OpenUrl's answer: false, as without a browser
  // Ask records a "box" call; with holdAsks it keeps the box open (its
  // answer pending) until AnswerHeldAsk, else it answers at once from boxAnswers.
  bool holdAsks = false;
  size_t HeldAsks() const { return heldAsks_.size(); }
  void AnswerHeldAsk(int answer);  // the oldest box held open

  int MessageBox(void* owner, const std::string& caption, const std::string& text,
                 unsigned flags, int buttonLanguage) override;
  std::string OpenFileDialog(const std::string& filter, const std::string& defaultPath) override;
  std::string SaveFileDialog(const std::string& filter, const std::string& defaultPath,
                             const std::string& defaultExt, const std::string& title) override;
  void Beep() override;
  bool OpenUrl(const std::string& url) override;
  void Ask(void* owner, const std::string& caption, const std::string& text, unsigned flags,
           int buttonLanguage, std::function<void(int)> answered) override;

 private:
  std::vector<std::function<void(int)>> heldAsks_;
};

}  // namespace platform
