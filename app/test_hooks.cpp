#include "app/test_hooks.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/session_log.h"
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
}

void HoldBeforeRelease() {
  // A real hold, ended by the test: a later run queues inside it however
  // slowly it starts.
  if (holdUntilFile.empty()) return;
  SessionLog(0, "Test hook: holding the sending lock until " + holdUntilFile + " exists");
  for (int waited = 0; waited < 60000 && !platform::PathExists(holdUntilFile); waited += 20) QThread::msleep(20);
}

}  // namespace testhooks
