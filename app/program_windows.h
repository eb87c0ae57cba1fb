#pragma once
// The program-wide windows of an interactive run, made once at start-up in a
// fixed order and owned here, and the wiring between them: the phone window's
// keys open the send dialog and the about box, the send queue's status goes
// to the phone's display, the System key opens the configuration window,
// which reaches the phone through its own hooks.
//
// The phone comes first and is painted first: the other windows are made
// right after its first paint, and at once by whatever needs one before then,
// so they exist before the first user action.
#include <functional>
#include <memory>
#include <vector>

#include "engine/queue/send_queue.h"
#include "ui/config/config_windows.h"
#include "ui/main/about_form.h"
#include "ui/main/main_form.h"
#include "ui/outbox_reports.h"
#include "ui/send/send_form.h"
#include "ui/status/status_form.h"

class ProgramWindows {
 public:
  // phone: what the start has begun for the phone window.
  explicit ProgramWindows(PhoneStart phone = {});
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // The send queue's status goes to the display; the send dialog reports
  // what it queues to the same place as the queue does, and both reach the
  // configuration window's message list.
  void Connect(SendQueue& queue, OutboxReports& reports);
  // Shows the phone; its first activation does the visible start-up, and
  // the other windows are made right after its first paint.
  void Show();

  MainForm& Main() { return *mainForm_; }

 private:
  // The windows after the phone, in the program's order, wired; once, also
  // when a key asks for one while they are being made.
  void MakeTheOtherWindows();
  void BuildTheOtherWindows();
  // Runs use once the other windows exist: now, after making them, or (while
  // they are being made) right after that.
  void WhenMade(std::function<void()> use);

  std::unique_ptr<MainForm> mainForm_;
  std::unique_ptr<SendForm> sendForm_;
  std::unique_ptr<ConfigWindows> config_;
  std::unique_ptr<AboutForm> about_;
  std::unique_ptr<StatusForm> status_;
  OutboxReports* reports_ = nullptr;
  bool making_ = false, made_ = false;
  std::vector<std::function<void()>> waitingUses_;
};
