// Copying 250 messages from a simulated phone into an empty store, with the
// link's prescribed pauses scaled to nothing, and the store step on its own.
//
//   inbox_sync_bench [rounds]
//
// Three measures, each round taking every side once (interleaved):
//  - the whole synchronisation: wall time, and the CPU time of the program's
//    thread (the phone simulator answers on a thread of its own);
//  - the store step (decode, name, look for a duplicate, store) for the same
//    PDUs into an empty store, and again when every message is already
//    stored (the step without its write);
//  - one decode of each PDU.
// Every figure is per message: median and min-max over the rounds.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/paired.h"
#include "common/globals.h"
#include "common/language.h"
#include "encoding/pdu.h"
#include "engine/phone/received_store.h"
#include "engine/phone/sms_receiver.h"
#include "engine/serial/serial_com.h"
#include "platform/wait.h"
#include "storage/databases.h"
#include "storage/records.h"
#include "tests/peers/gammu_messages.h"
#include "tests/peers/gsm_phone.h"
#include "tests/peers/pty_simulator.h"
#include "tests/support/database_home.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kMessages = 250;

double NowMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Times per message, in microseconds, of one measure over the rounds.
struct Series {
  const char* name;
  bench::Trials us = {};
  double Median() const { return us.Median(); }
  void Print() const {
    std::printf("%-48s median %8.1f us  (min %.1f, max %.1f)\n", name, us.Median(), us.Min(), us.Max());
  }
};

// 250 received messages: mostly 7-bit, every fifth in UCS2, from 40 numbers.
std::vector<std::string> PhonePdus() {
  std::vector<peers::SmsSpec> specs;
  for (int i = 0; i < kMessages; ++i) {
    peers::SmsSpec spec;
    spec.number = "+4917" + std::to_string(10000000 + (i % 40) * 7919);
    spec.text = "Message " + std::to_string(i) + ": the meeting moves to room " + std::to_string(i % 9) +
                " at half past ten, bring the papers";
    spec.unicode = i % 5 == 0;
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "202403%02d%02d%02d%02d", 1 + i / 96, (i / 4) % 24, i % 60, i % 60);
    spec.stamp = stamp;
    specs.push_back(spec);
  }
  std::vector<std::string> pdus;
  for (const auto& parts : peers::EncodeWithGammu(specs)) pdus.push_back(parts.at(0));
  return pdus;
}

// A fresh ApplicationDir with an address book of 40 entries, half of them
// matching a sender.
class FreshStore {
 public:
  FreshStore() {
    testsupport::OpenFreshDatabases();
    Language = new TLanguage();
    Language->LoadLanguageFile(dir_.File("language.csv"));
    Language->SetLanguage(1);
    for (int i = 0; i < 40; ++i) {
      TAddressBook entry;
      entry.Name = "Contact " + std::to_string(i);
      entry.Number = "+4917" + std::to_string(10000000 + (i * 2) * 7919);
      DBAddRecord(fDB->DBAddressBook, entry);
    }
  }
  ~FreshStore() {
    delete Language;
    Language = nullptr;
    testsupport::CloseFreshDatabases();
  }
  static size_t Stored() { return fDB->DBMessages.GetRecordList().size(); }

 private:
  testsupport::TempDir dir_;
};

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "inbox_sync_bench: %s\n", what);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the link pumps events while it waits
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  platform::SetPauseScale(0);
  DebugMode = false;
  SystemConfig.CharacterSet = 0;

  const std::vector<std::string> pdus = PhonePdus();
  peers::PhoneScript script;
  for (int i = 0; i < kMessages; ++i) script.memory.storages["SM"].push_back({i + 1, 1, pdus[i]});
  script.memory.combined.clear();  // each message listed once

  Series syncWall{"synchronisation, wall time per message"};
  Series syncCpu{"synchronisation, program thread CPU per message"};
  Series storeNew{"store step into an empty store"};
  Series storeAgain{"store step, every message already stored"};
  Series decode{"one decode"};
  volatile size_t sink = 0;

  for (int round = 0; round < rounds; ++round) {
    {
      FreshStore store;
      auto phone = std::make_shared<peers::GsmPhone>(script);
      peers::PtySimulator device(phone);
      TSerialCom link(0);
      TSMSReceiver receiver(&link, 0);
      const double wall0 = NowMs(CLOCK_MONOTONIC), cpu0 = NowMs(CLOCK_THREAD_CPUTIME_ID);
      const int32_t result = receiver.SynchronizeInboxWithMobile(device.DevicePath(), "9600", "", false, false, nullptr);
      const double wall = NowMs(CLOCK_MONOTONIC) - wall0, cpu = NowMs(CLOCK_THREAD_CPUTIME_ID) - cpu0;
      Check(result == 1 && FreshStore::Stored() == kMessages, "the synchronisation did not store every message");
      syncWall.us.ms.push_back(wall * 1e3 / kMessages);
      syncCpu.us.ms.push_back(cpu * 1e3 / kMessages);
    }
    {
      FreshStore store;
      for (Series* series : {&storeNew, &storeAgain}) {
        const double t0 = NowMs(CLOCK_MONOTONIC);
        for (int i = 0; i < kMessages; ++i) {
          const int32_t outcome = AddMsgToFolder(pdus[i], "Inbox", i == 0, "/dev/ttyUSB0");
          Check(outcome == (series == &storeNew ? 1 : 0), "the store step gave an unexpected outcome");
        }
        series->us.ms.push_back((NowMs(CLOCK_MONOTONIC) - t0) * 1e3 / kMessages);
      }
    }
    {
      const double t0 = NowMs(CLOCK_MONOTONIC);
      for (const auto& pdu : pdus) sink = sink + DecodePDU(pdu, "Inbox", 0, "").text.size();
      decode.us.ms.push_back((NowMs(CLOCK_MONOTONIC) - t0) * 1e3 / kMessages);
    }
  }

  std::printf("%d messages from a simulated phone, %d rounds (pauses scaled to 0)\n", kMessages, rounds);
  for (const Series* s : {&syncWall, &syncCpu, &storeNew, &storeAgain, &decode}) s->Print();
  std::printf("store step into an empty store / decode:   %.1fx\n", storeNew.Median() / decode.Median());
  std::printf("store step, already stored / decode:       %.1fx\n", storeAgain.Median() / decode.Median());
  return 0;
}
