#include "app/test_hooks.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/session_log.h"
#include "engine/internet/inet_com.h"
#include "platform/wait.h"

namespace testhooks {
namespace {
int holdBeforeReleaseMs = 0;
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
  if (const char* hold = std::getenv("VELMIRA_HOLD_BEFORE_RELEASE_MS"))
    holdBeforeReleaseMs = std::atoi(hold);
}

void HoldBeforeRelease() {
  // A real pause: the tests widen the window in which a later run queues.
  if (holdBeforeReleaseMs <= 0) return;
  SessionLog(0, "Test hook: holding the sending lock for " + std::to_string(holdBeforeReleaseMs) + " ms");
  QThread::msleep(static_cast<unsigned long>(holdBeforeReleaseMs));
}

}  // namespace testhooks
