/*
 * Implements sending, filing the Sent Items copy and session logging on top of the registry and
 * the object model. A send is planned first. A refusal is logged, shown and returns -1 without
 * starting anything. Otherwise the program runs inside a busy scope on sendsWaiting_, which the
 * module checks before unloading. The application for Sent Items is fetched once and then kept
 * until ReleaseApplication.
 */
#include "addin/addin_services.h"

#include "addin/hand_over.h"
#include "addin/process_wait.h"
#include "addin/registry_value.h"
#include "addin/sent_items.h"
#include "addin/session_log_writer.h"
#include "platform/core/busy_scope.h"
#include "platform/core/file_util.h"

namespace dorvane {

AddinServices::AddinServices(std::string registryPath, ShowBox box, ApplicationSource application)
    : registryPath_(std::move(registryPath)), box_(std::move(box)), application_(std::move(application)) {}

winreg::Registry AddinServices::Registry() const {
  return winreg::Registry(registryPath_.empty() ? winreg::Registry::DefaultPath() : registryPath_);
}

int AddinServices::SendThroughMainProgram(const std::string& message, const std::string& recipient, bool flash) {
  const winreg::Registry registry = Registry();
  const SendPlan plan = PlanSend(ProgramPath(registry), message, recipient, flash,
                                 [](const std::string& path) { return platform::FileExists(path); });
  if (!plan.refusal.empty()) {
    WriteSessionLog(plan.refusal, true);
    return -1;
  }
  const int timeoutMs = WaitTimeoutMs(registry);
  const ProcessOutcome outcome = [&] {
    // The scope lives only inside this lambda, so whatever it does to sendsWaiting_ ends as soon
    // as the wait returns, before any logging.
    BusyScope waiting(sendsWaiting_);
    return StartProcessAndWait(plan.arguments, timeoutMs);
  }();
  if (outcome.kind != ProcessOutcome::kExited) {
    // A start that failed is shown too; a crash or a time-out is only
    // logged: the caller's "failed" says the rest.
    WriteSessionLog(FailureText(outcome, DisplayCommandLine(plan.arguments), timeoutMs),
                    outcome.kind == ProcessOutcome::kStartFailed);
  }
  return ResultOf(outcome);
}

void AddinServices::SaveToSentItems(const std::string& to, const std::string& subject, const std::string& body) {
  // The source is asked only while nothing is kept; once an application was obtained, later copies
  // reuse it even if the module's reference changes or is cleared.
  if (!sentItemsApplication_ && application_) sentItemsApplication_ = application_();
  if (!sentItemsApplication_) throw mailclient::ObjectModelError("The mail client is not connected");
  dorvane::SaveToSentItems(*sentItemsApplication_, to, subject, body);
}

void AddinServices::WriteSessionLog(const std::string& text, bool show) {
  const std::string path = ProgramPath(Registry());
  // A line is written only when the program's path names an existing file; the box is still shown
  // without it.
  if (!path.empty() && platform::FileExists(path)) AppendSessionLogLine(text);
  if (show && box_) box_(text);
}

}  // namespace dorvane
