// Waits: whole 50 ms steps measured on a clock that never wraps, events
// processed meanwhile, the wait depth raised while a wait runs.
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/wait.h"

namespace {

// A fake clock that only moves when a step sleeps.
struct FakeClock {
  int64_t now = 0;
  std::vector<int> steps;
  explicit FakeClock(int64_t start) : now(start) {
    platform::SetClockHooks([this] { return now; }, [this](int ms) {
      steps.push_back(ms);
      now += ms;
    });
  }
  ~FakeClock() { platform::SetClockHooks({}, {}); }
};

}  // namespace

TEST(Wait, WholeStepsOfFiftyMilliseconds) {
  struct Case { uint32_t ms; size_t steps; };
  const Case cases[] = {{0, 1}, {1, 1}, {50, 1}, {51, 2}, {100, 2}, {120, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    FakeClock clock(1000);
    WaitMs(c.ms);
    EXPECT_EQ(clock.steps, std::vector<int>(c.steps, 50));
  }
}

TEST(Wait, NoEarlyEndWhenTheTickCountWraps) {
  // The 32-bit tick count wraps 40 ms into this wait; start + 120 would wrap
  // too and a 32-bit comparison would end after one step.
  FakeClock clock((int64_t{1} << 32) - 10);
  EXPECT_EQ(platform::GetTickCount(), 0xFFFFFFF6u);
  WaitMs(120);
  EXPECT_EQ(clock.steps.size(), 3u);
  EXPECT_EQ(platform::GetTickCount(), 140u);
}

TEST(Wait, ProcessesEventsAndRaisesTheDepth) {
  FakeClock clock(0);
  int depthSeen = -1;
  QTimer::singleShot(0, [&] { depthSeen = platform::WaitDepth(); });
  EXPECT_EQ(platform::WaitDepth(), 0);
  WaitMs(0);
  EXPECT_EQ(depthSeen, 1);
  EXPECT_EQ(platform::WaitDepth(), 0);
}

TEST(Wait, PauseScaleShortensTheSteps) {
  FakeClock clock(0);
  platform::SetPauseScale(0.1);
  WaitMs(120);
  platform::SetPauseScale(1);
  EXPECT_EQ(clock.steps, std::vector<int>(3, 5));
}
