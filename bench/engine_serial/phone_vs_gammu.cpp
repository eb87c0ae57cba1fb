// One text message through a simulated phone on a pseudo-terminal (echo on),
// sent by a command-line run of the program and by `gammu sendsms`
// (connection "at" on the same device), interleaved (A B A B ...), with every prescribed
// pause at its real length. Before each run of the program the benchmark
// waits, untimed, until the port is owed no pause by the previous run, so
// each trial is a send to a phone that has been left alone as long as the
// pauses ask. Goal: the program's run faster than gammu's.
//
//   build/bench/engine_serial/phone_vs_gammu [PAIRS]
//   (VELMIRA_BENCH_PROGRAM: another build of velmira)
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/paired.h"
#include "common/globals.h"
#include "engine/link_spacing.h"
#include "platform/wait.h"
#include "storage/databases.h"
#include "tests/peers/gsm_phone.h"
#include "tests/support/database_home.h"
#include "tests/support/test_support.h"

namespace {

const char* const kNumber = "+491711234567";

double RunMs(const std::string& program, const QStringList& args, const QProcessEnvironment& env,
             const char* name) {
  QProcess p;
  p.setProcessEnvironment(env);
  const double ms = bench::TimeMs([&] {
    p.start(QString::fromStdString(program), args);
    p.waitForFinished(120000);
  });
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    std::fprintf(stderr, "  (%s ended with %d: %s)\n", name, p.exitCode(),
                 p.readAllStandardError().left(300).constData());
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 5;
  testsupport::TempDir home;  // the program's home, ApplicationDir of this process too
  // Echo on, as gammu expects after its "ATE1".
  auto phone = std::make_shared<peers::GsmPhone>(peers::PhoneScript{.echo = true});
  peers::PtySimulator device(phone);

  testsupport::OpenFreshDatabases();
  TPagerService s;  // the direct link sends through the phone, but the service must exist
  s.ServiceName = "Phone";
  s.Protocol = spInternet;
  DBAddRecord(fDB->DBPagerService, s);
  TSystemConfig c;
  c.ID = kSystemConfigKey;
  c.LinkType = ltDirectLink;
  c.SMSCentral = s.ServiceName;
  c.MobilePort = device.DevicePath();
  c.MobilePhoneSpeed = "9600";
  DBAddRecord(fDB->DBConfiguration, c);
  testsupport::CloseFreshDatabases();
  home.Write("gammurc", "[gammu]\ndevice = " + device.DevicePath() + "\nconnection = at\n");

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VELMIRA_HOME", QString::fromStdString(home.Path()));
  env.insert("VELMIRA_PAUSE_SCALE", "1");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const char* other = std::getenv("VELMIRA_BENCH_PROGRAM");
  const std::string program = other && *other ? other : testsupport::BuildDir() + "/app/velmira";
  std::printf("program: %s\n", program.c_str());
  const std::string port = link_spacing::PortKey(device.DevicePath());

  const bench::Comparison c2 = bench::Interleave(
      pairs,
      [&] {
        // Untimed: the pauses the previous run owes the port.
        platform::WaitUntilMs(platform::MonotonicMs() + link_spacing::Remaining(port));
        return RunMs(program, {"SMST", QString("[SMS:") + kNumber + "]", "hello", "phone"}, env,
                     "velmira");
      },
      [&] {
        // The simulated phone has no centre number to tell: gammu gets one.
        return RunMs("gammu", {"-c", QString::fromStdString(home.File("gammurc")), "sendsms", "TEXT",
                               kNumber, "-smscnumber", "+491710760000", "-text", "hello phone"},
                     env, "gammu");
      });
  bench::Print("one text message to a simulated phone", "velmira command-line run", "gammu sendsms",
               c2);
  std::printf("  PDUs the phone received: %zu\n", phone->Pdus().size());
  bench::Goal("faster than gammu", c2.Ratio() < 1.0);
  return 0;
}
