// The engine's own cost of one text message through a simulated phone that
// answers at once: the prescribed pauses (flushes, polling steps, the pause
// after closing) are scaled to nothing. Run with --benchmark_filter as usual.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "common/globals.h"
#include "engine/serial/serial_com.h"
#include "engine/sms_sender.h"
#include "platform/wait.h"
#include "storage/records.h"
#include "tests/peers/gsm_phone.h"
#include "tests/support/test_support.h"

static void BM_TextMessageToPhone(benchmark::State& state) {
  testsupport::TempDir appDir;  // the session log goes here
  platform::SetPauseScale(0);
  SystemConfig.CharacterSet = 0;
  auto phone = std::make_shared<peers::GsmPhone>(peers::PhoneScript{});
  peers::PtySimulator device(phone);
  TSerialCom link(0);
  TSMSSender sender(&link, nullptr, 0);
  for (auto _ : state) {
    const bool sent = sender.SendAlphaNumPagerMsgPDU(
        device.DevicePath(), "+491711234567", "Meeting moved to 10:30, room 4. See you there!",
        "9600,N,8,1", "", "", mtText);
    if (!sent) state.SkipWithError(sender.GetPagerReceipt().c_str());
  }
  state.counters["messages"] = static_cast<double>(phone->Pdus().size());
}
BENCHMARK(BM_TextMessageToPhone)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the link pumps events while it waits
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
