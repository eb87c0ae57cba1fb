// Start-up to the first painted main window (offscreen): the program with
// its databases, translator, engine objects, skin and operator list, against
// this program in "--bare" mode, which paints one window of the phone's size.
// Both sides start as fresh processes, alternating, and report "painted" on
// their standard output; the time is from the start to that line.
//
//   ui_startup_bench [pairs, 61 unless given]
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/support/paired.h"

namespace {

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (done_) return;
    done_ = true;
    // As the program's hook: said at the first paint.
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  }

 private:
  bool done_ = false;
};

int RunBare(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  window.resize(260, 555);
  window.show();
  return app.exec();
}

double TimeToPaint(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  p.start(program, args);
  while (p.waitForReadyRead(10000)) {
    if (p.readAllStandardOutput().contains("painted")) {
      const double ms = clock.nsecsElapsed() / 1e6;
      p.waitForFinished(10000);
      return ms;
    }
  }
  std::fprintf(stderr, "%s did not report its first paint\n", qPrintable(program));
  p.kill();
  p.waitForFinished();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return RunBare(argc, argv);
  // A start is some tens of milliseconds and varies with the machine's other
  // work by as much: the medians settle from some sixty pairs on.
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 61;
  QTemporaryDir home;  // filled with the shipped files by the first start
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VELMIRA_HOME", home.path());
  env.insert("VELMIRA_QUIT_AFTER_PAINT", "1");
  // One start that fills the home and records the first start's configuration.
  if (TimeToPaint(VELMIRA_PROGRAM, {}, env) < 0) return 1;
  bool failed = false;
  auto start = [&](const QString& program, const QStringList& args) {
    const double ms = TimeToPaint(program, args, env);
    failed = failed || ms < 0;
    return ms;
  };
  const bench::Comparison c = bench::Interleave(
      rounds, [&] { return start(VELMIRA_PROGRAM, {}); },
      [&] { return start(QString::fromLocal8Bit(argv[0]), {"--bare"}); });
  if (failed) return 1;
  bench::Print("Start-up to the first painted window", "velmira's phone", "bare Qt window of 260x555", c);
  return 0;
}
