#pragma once
// The program-wide windows of an interactive run, made once at start-up in a
// fixed order and owned here, and the wiring between them: the phone window's
// keys open the send dialog and the about box, the send queue's status goes
// to the phone's display. The configuration window joins through
// showConfiguration/closeConfiguration when it exists.
#include <functional>
#include <memory>

#include "engine/queue/send_queue.h"
#include "ui/main/about_form.h"
#include "ui/main/main_form.h"
#include "ui/send/send_form.h"

class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // The send queue's status goes to the display; the send dialog reports
  // what it queues to the same place as the queue does.
  void Connect(SendQueue& queue, MsgChangeObserver& reports);
  // Shows the phone; its first activation does the visible start-up.
  void Show();

  MainForm& Main() { return *mainForm_; }

 private:
  std::unique_ptr<MainForm> mainForm_;
  std::unique_ptr<SendForm> sendForm_;
  std::unique_ptr<AboutForm> about_;
};
