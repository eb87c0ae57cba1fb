#include "app/test_hooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/session_log.h"
#include "engine/centres/dialup_connection.h"
#include "engine/internet/inet_com.h"
#include "platform/core/file_util.h"
#include "platform/wait.h"

namespace testhooks {
namespace {
std::string holdUntilFile;
}

void ApplyFromEnvironment() {
  if (const char* scale = std::getenv("VELMIRA_PAUSE_SCALE"))
    platform::SetPauseScale(std::atof(scale));
  if (const char* connectTo = std::getenv("VELMIRA_CONNECT_TO")) {
    std::vector<std::string> entries;
    for (const QString& e : QString(connectTo).split(',', Qt::SkipEmptyParts))
      entries.push_back(e.trimmed().toStdString());
    TINETCom::SetConnectTo(entries);
  }
  if (const char* hold = std::getenv("VELMIRA_HOLD_BEFORE_RELEASE_UNTIL")) holdUntilFile = hold;
  if (const char* scale = std::getenv("VELMIRA_CENTRE_REPLY_SCALE")) SetCentreReplyTimeoutScale(std::atof(scale));
}

void HoldBeforeRelease() {
  // A real hold, ended by the test: a later run queues inside it however
  // slowly it starts.
  if (holdUntilFile.empty()) return;
  SessionLog(0, "Test hook: holding the sending lock until " + holdUntilFile + " exists");
  for (int waited = 0; waited < 60000 && !platform::PathExists(holdUntilFile); waited += 20) QThread::msleep(20);
}

}  // namespace testhooks

namespace {

class FirstPaintWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      // Said as the paint happens: what the start-up does after it (the
      // other windows) is no longer in front of the phone.
      std::fputs("painted\n", stdout);
      std::fflush(stdout);
      QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done_ = false;
};

}  // namespace

namespace testhooks {

void QuitAfterFirstPaint(QWidget* window) {
  if (!std::getenv("VELMIRA_QUIT_AFTER_PAINT")) return;
  window->installEventFilter(new FirstPaintWatch(window));
}

}  // namespace testhooks
