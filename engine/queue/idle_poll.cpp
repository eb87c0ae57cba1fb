/*
 * Runs outbox passes from a timer: each tick returns at once while a pass or a wait runs,
 * throttles to once per 2000 ms after a handled change, and runs SendQueue::SendOutbox only when
 * the store file's existence, modification time, size or inode differs from those last recorded.
 */
#include "engine/queue/idle_poll.h"

#include "common/globals.h"
#include "common/session_log.h"
#include "engine/queue/outbox_store.h"
#include "platform/core/file_util.h"
#include "platform/core/busy_scope.h"
#include "platform/wait.h"

OutboxIdlePoll::OutboxIdlePoll(SendQueue& queue, QObject* parent) : QObject(parent), queue_(queue) {
  connect(&timer_, &QTimer::timeout, this, &OutboxIdlePoll::HandleOnIdle);
}

void OutboxIdlePoll::Start(int intervalMs) { timer_.start(intervalMs); }
void OutboxIdlePoll::Stop() { timer_.stop(); }

void OutboxIdlePoll::HandleOnIdle() {
  // No pass inside a wait: the wait may belong to a send or a phone synchronisation.
  if (busy_ > 0 || platform::WaitDepth() > 0) return;
  const uint32_t now = platform::GetTickCount();
  // Unsigned subtraction keeps the throttle right when the tick count wraps.
  if (handledOnce_ && now - lastHandledTick_ <= 2000u) return;
  BusyScope busy(busy_);
  const auto age = platform::GetFileSignature(outbox_store::MessagesPath());
  const bool changed = !handledOnce_ || age.exists != lastHandledExists_ ||
                       age.mtimeNs != lastHandledMtime_ || age.size != lastHandledSize_ ||
                       age.inode != lastHandledInode_;
  if (changed && !AppTerminating) {
    bool remember = true;
    try {
      remember = !queue_.SendOutbox().comeBack;
    } catch (const std::exception& e) {
      // Reported once; the next change of the store starts a new pass.
      ReportException(e);
    }
    if (remember) {
      handledOnce_ = true;
      lastHandledTick_ = platform::GetTickCount();
      // The signature is read after the pass, so what the pass itself wrote does not start another
      // pass.
      const auto after = platform::GetFileSignature(outbox_store::MessagesPath());
      lastHandledExists_ = after.exists;
      lastHandledMtime_ = after.mtimeNs;
      lastHandledSize_ = after.size;
      lastHandledInode_ = after.inode;
    }
  }
}
