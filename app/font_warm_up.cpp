#include "app/font_warm_up.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <system_error>

namespace {

// A new thread waits on its parent's core while the parent goes on working;
// the reader is of use only when it starts at once, on another core.
void MoveToAnotherCore(std::thread& thread) {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
  const int current = sched_getcpu();
  if (current < 0 || CPU_COUNT(&cores) < 2) return;
  CPU_CLR(current, &cores);
  pthread_setaffinity_np(thread.native_handle(), sizeof cores, &cores);  // a refusal costs only speed
}

}  // namespace

// The configuration FcInit loads becomes the process's current one, which
// Qt's font database takes over as it is.
FontConfigWarmUp::FontConfigWarmUp() {
  try {
    reader_ = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    return;  // no thread to be had: Qt reads it when it first needs it
  }
  MoveToAnotherCore(reader_);
}

FontConfigWarmUp::~FontConfigWarmUp() { Wait(); }

void FontConfigWarmUp::Wait() {
  if (reader_.joinable()) reader_.join();
}
