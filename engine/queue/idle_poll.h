#pragma once
#include <QObject>
#include <QTimer>
#include <cstdint>

#include "engine/queue/send_queue.h"

// The idle poll of an interactive run: a timer whose handler does nothing
// while a wait runs (wait depth above 0) or a pass runs, and otherwise runs a
// pass when the message store changed since the last fully handled change
// (at most every 2000 ms, at once while a pass asks to come back).
class OutboxIdlePoll : public QObject {
  Q_OBJECT
 public:
  OutboxIdlePoll(SendQueue& queue, QObject* parent = nullptr);
  void Start(int intervalMs = 100);
  void Stop();
  // One idle call (the timer's handler; tests call it directly).
  void HandleOnIdle();

 private:
  SendQueue& queue_;
  QTimer timer_;
  int busy_ = 0;  // a pass of this poll runs
  bool handledOnce_ = false;
  uint32_t lastHandledTick_ = 0;
  bool lastHandledExists_ = false;
  int64_t lastHandledMtime_ = 0, lastHandledSize_ = 0;
  uint64_t lastHandledInode_ = 0;
};
