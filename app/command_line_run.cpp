#include "app/command_line_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/program_objects.h"
#include "app/quit_signals.h"
#include "app/test_hooks.h"
#include "ui/tray_status.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "engine/queue/outbox_store.h"
#include "engine/queue/pass_lock.h"
#include "engine/queue/queue_request.h"
#include "engine/queue/send_queue.h"
#include "engine/sms_sender.h"
#include "platform/core/file_util.h"
#include "platform/qt_text.h"
#include "platform/wait.h"
#include "storage/databases.h"
#include "storage/sent_not_filed.h"

namespace {

const int kBusyPassRetryMs = 200;

// How long a run that only queued waits for the outcome of its records: as
// long as the mail-client add-in waits for a run, by default.
const char kOutcomeWaitSeconds[] = "OutcomeWaitSeconds";
const int kOutcomeWaitSecondsDefault = 600;

// Passes until one handles nothing (or the program terminates). True when
// any pass handled a record. A pass that cannot work (an unusable pass lock,
// a record the store refuses to file; logged) sets failed and ends them; so
// does giving up waiting for another process's pass, which sets gaveUp: that
// process holds the Outbox and sends what is queued.
// Records that went out but could not be filed, in this process.
std::set<std::string> sentUnfiled;

bool RunPasses(SendQueue& queue, bool& failed, bool& gaveUp) {
  bool any = false;
  PassLockWait wait;
  while (!AppTerminating) {
    const OutboxPassResult r = queue.SendOutbox();
    sentUnfiled.insert(r.sentNotFiled.begin(), r.sentNotFiled.end());
    if (!r.error.empty()) {
      failed = true;
      break;
    }
    if (r.lockBusy) {
      // Another process's pass or a phone synchronisation runs; it releases
      // the pass lock at its end, or this run gives up.
      if (!wait.KeepWaiting()) {
        SessionLog(0, wait.Reason());
        gaveUp = true;
        break;
      }
      WaitMs(kBusyPassRetryMs);
      continue;
    }
    wait.Reset();
    if (r.last != SendOutcome::None) CommandLineResult = r.last == SendOutcome::Sent ? 0 : -1;
    if (r.handled == 0) break;
    any = true;
  }
  return any;
}

// Who sends this run's records once it ends.
enum class Sender { ThisRun, AnotherRun, Nobody };

// Whether the lock's path is something no lock can be taken on (a folder, a
// link). A lock file that another run makes or removes between two looks is
// only that run's: a real folder or link stays what it is.
bool LockFileUnusable(const std::string& path) {
  for (int look = 0; look < 3; ++look)
    if (platform::FileExists(path) || !platform::PathExists(path)) return false;
  return true;
}

// After a failed tryLock: another run holds the sending role (it sends what
// was queued before; one that has just let go looks at the store once more
// before it ends), or the lock file cannot be used at all (a directory, a
// link, no room), and then no run ever sends.
Sender HolderAfterFailedTry(const QLockFile& lock) {
  if (lock.error() == QLockFile::LockFailedError && !LockFileUnusable(lock.fileName().toStdString()))
    return Sender::AnotherRun;
  SessionLog(0, "The sending lock \"" + lock.fileName().toStdString() + "\" cannot be used");
  return Sender::Nobody;
}

// What this run queued, or why it queued nothing.
struct Queued {
  std::vector<std::string> ids;
  std::string why;  // ANSI
};

// Why a record failed, for the terminal: its result text, with a hint when
// its recipient is a name the address book does not know.
std::string FailureReason(const TMessageType& record) {
  std::string why = record.Receipt.empty() ? GetMsgText("m154") : record.Receipt;
  std::string number, error;
  if (UpperText(LeftText(record.Recipient, 5)) != "[SMS:" &&
      !outbox_store::AddressNumber(record.Recipient, number, error) && error.empty())
    why += " " + GetMsgText("msgCmdNumberHint", "(write a number as [SMS:+4412345])");
  return why;
}

// Why a message that went out is not under Sent, and that it must not be
// sent again.
std::string NotFiledText() {
  return GetMsgText("msgCmdNotFiled",
                    "it could not be filed under Sent, as the message store cannot be written (the log says why). "
                    "The next run files it there: do not send it again");
}

// Whether the record went out but could not be filed (noted for the next
// pass, or known to this run when even the note could not be written).
bool SentNotFiled(const TMessageType& record) {
  return record.Sent == msSending &&
         (sentUnfiled.count(record.ID) > 0 || SentNotFiledReceipt(record.ID).has_value());
}

// The reason of a "may have been sent" record: its result text without the head.
std::string MayHaveBeenSentReason(const TMessageType& record) {
  const std::string head = GetMsgText("msgMayHaveBeenSent", "May have been sent: do not send it again.");
  std::string reason = record.Receipt;
  if (reason.rfind(head, 0) == 0) reason = reason.substr(head.size());
  while (!reason.empty() && reason[0] == ' ') reason.erase(0, 1);
  return reason;
}

// Added to the reason of a run that did not send everything when one of its
// records went out all the same: "" when none did.
std::string AlsoNotFiled(const std::vector<std::string>& ids) {
  for (const auto& id : ids) {
    TMessageType record;
    if (DBGetRecord(fDB->DBMessages, id, record) == DBResult::Done && SentNotFiled(record))
      return "; " + GetMsgText("msgCmdAlsoNotFiled", "another message was sent, but") + " " + NotFiledText();
  }
  return "";
}

// The outcome of this run's own records: 5 when one may have been sent
// (whatever the others did: a blind resend is what it guards against); 255
// when one failed, or when one is still waiting and no run will send it; 4
// when one still waits for the process that sends (the wait for it ran
// out); 3 when they all went out but one could not be filed; else 0: every
// one was sent.
int OwnRecordsOutcome(const std::vector<std::string>& ids, Sender sender, std::string& why) {
  std::vector<std::string> waiting;
  size_t notFiled = 0;
  for (const auto& id : ids) {
    TMessageType record;
    if (DBGetRecord(fDB->DBMessages, id, record) != DBResult::Done) continue;
    if (record.Sent == msMayHaveBeenSent) {
      why = MayHaveBeenSentReason(record);
      return kExitMayHaveBeenSent;
    }
  }
  for (const auto& id : ids) {
    TMessageType record;
    if (DBGetRecord(fDB->DBMessages, id, record) != DBResult::Done) continue;
    if (record.Sent == msFailed) {
      why = FailureReason(record) + AlsoNotFiled(ids);
      return kExitFailed;
    }
    if (SentNotFiled(record)) {
      ++notFiled;
    } else if (record.Sent == msQueued || record.Sent == msSending) {
      waiting.push_back(id);
    }
  }
  if (!waiting.empty()) {
    if (sender == Sender::AnotherRun) {
      // The wait for the run that sends ran out: the outcome is not known yet.
      SessionLog(0, "Not known whether sent: " + std::to_string(waiting.size()) +
                        " message(s) of this run still wait in the Outbox for the run that sends (the first " +
                        waiting.front() + ")");
      why = GetMsgText("msgCmdStillQueued",
                       "it still waits in the Outbox, and the run that sends now sends it later (do not send it again)") +
            AlsoNotFiled(ids);
      return kExitQueuedForSender;
    }
    SessionLog(0, "Not sent: no run can send " + std::to_string(waiting.size()) +
                      " message(s) of this run, which stay in the Outbox (the first " + waiting.front() + ")");
    if (QuitRequested())
      why = GetMsgText("msgCmdStoppedBySignal", "the run was stopped by") + " " + QuitSignalName() + ": " +
            GetMsgText("msgCmdStoppedQueued",
                       "the message stays queued in the Outbox, and the next run sends what is left of it") +
            AlsoNotFiled(ids);
    else
      why = GetMsgText("msgCmdNobodySends", "no run can send it now, so it stays in the Outbox") + AlsoNotFiled(ids);
    return kExitFailed;
  }
  if (notFiled == 0) return kExitSent;
  why = NotFiledText();
  return kExitSentNotFiled;
}

// Whether any of the records is still to be sent (queued, or in a pass now).
// One that went out but could not be filed is not: waiting would not change it.
bool AnyStillWaiting(const std::vector<std::string>& ids) {
  for (const auto& id : ids) {
    int state = msFailed;
    if (!outbox_store::StateOf(id, state)) continue;
    if (state == msQueued) return true;
    if (state == msSending && sentUnfiled.count(id) == 0 && !SentNotFiledReceipt(id).has_value()) return true;
  }
  return false;
}

// A run that only queued waits until the run that sends has filed its
// records, so that its exit code tells their outcome. The sending role
// decides: once no run holds it (the sender ended, or died), this run takes
// it and sends them itself. Gives up when the records still wait after the
// wait's time-out.
Sender AwaitOwnRecords(const std::vector<std::string>& ids, QLockFile& lock) {
  const int waitMs = std::clamp(SettingInt(kOutcomeWaitSeconds, kOutcomeWaitSecondsDefault), 0, 24 * 3600) * 1000;
  QElapsedTimer waited;
  waited.start();
  bool logged = false;
  for (;;) {
    if (lock.tryLock(0)) return Sender::ThisRun;
    if (HolderAfterFailedTry(lock) == Sender::Nobody) return Sender::Nobody;
    if (!AnyStillWaiting(ids) || AppTerminating) return Sender::AnotherRun;
    if (waited.elapsed() >= waitMs) return Sender::AnotherRun;
    if (!logged) SessionLog(0, "Another run sends: this run waits for the outcome of its messages");
    logged = true;
    WaitMs(kBusyPassRetryMs);
  }
}

// The one line on standard error of a run that did not send everything:
// what happened (head: "not sent" unless told), why, and where the log is
// (the home folder shown as "~").
std::string FailureLine(const std::string& why, const std::string& head = "") {
  std::string log = SessionLogPath();
  const char* home = std::getenv("HOME");
  const std::string homeDir = home && *home ? std::string(home) + "/" : std::string();
  if (!homeDir.empty() && homeDir != "/" && log.rfind(homeDir, 0) == 0)
    log = "~/" + log.substr(homeDir.size());
  return "velmira: " +
         platform::AnsiToUtf8((head.empty() ? GetMsgText("msgCmdNotSent", "not sent") : head) + ": " + why + "; " +
                              GetMsgText("msgCmdSeeLog", "see") + " ") +
         log + "\n";
}

Queued QueueCommandLine(const CommandLineWords& words) {
  SendRequest request;
  std::string error;
  const std::string nothing = GetMsgText("msgCmdNothingQueued", "Nothing queued");
  if (!GatherCommandLineRequest(words, request, error)) {
    SessionLog(0, nothing + ": " + error);
    return {{}, error};
  }
  QueueOutcome outcome = QueueSendRequest(CurrentMessageLineLayout(), request);
  if (!outcome.ids.empty()) return {outcome.ids, ""};
  SessionLog(0, nothing);
  return {{}, outcome.errors.empty() ? nothing : outcome.errors.front()};
}

// The start-up of the run that sends: every program-wide object, then the
// request is queued.
Queued StartSendingRun(ProgramObjects& objects, const CommandLineWords& words) {
  DebugTrace(0, "Create MainForm", TraceEcho::kShown);
  objects.MakeEngine();
  SessionLog(0, "Running on " + GetWindowsVersion() + GetAdminSuffix());
  DirectLinkMode = SystemConfig.LinkType == ltDirectLink;
  return QueueCommandLine(words);
}

// The start-up of a later run (another run sends): only the databases and the
// translator (made before), then the request is queued.
Queued HandOverCommandLine(const CommandLineWords& words) {
  DirectLinkMode = SystemConfig.LinkType == ltDirectLink;
  return QueueCommandLine(words);
}

// The sending role: the tray icon, then passes while this run holds the lock.
// failed is set when a pass could not work (logged): the run then ends with
// 255. Returns who sends what is still queued: another run that took the
// lock or holds the Outbox pass, or nobody.
Sender SendOutboxWhileHolding(QLockFile& lock, bool& failed) {
  TrayStatus tray;
  if (!tray.Show()) SessionLog(0, "Triggered from service");
  SMSSenderOutbox sender(*SMSSender);
  SendQueue queue(sender, QueueMode{.commandLine = true});
  int fruitlessRounds = 0;
  Sender next = Sender::Nobody;
  for (;;) {
    bool gaveUp = false;
    const bool handled = RunPasses(queue, failed, gaveUp);
    testhooks::HoldBeforeRelease();
    lock.unlock();
    if (gaveUp) {
      next = Sender::AnotherRun;
      break;
    }
    // A later run may have queued after our last pass looked: it queued
    // before it tried the lock, so its records are in the store now.
    if (failed || AppTerminating || !outbox_store::AnyQueued()) break;
    // Records that no pass can take (the store refuses the claim) end the run.
    fruitlessRounds = handled ? 0 : fruitlessRounds + 1;
    if (fruitlessRounds >= 2) break;
    if (!lock.tryLock(0)) {  // the run that holds it now sends them
      next = HolderAfterFailedTry(lock);
      break;
    }
  }
  AppTerminating = true;
  if (tray.Visible() && !tray.Hide()) SessionLog(0, "Service call terminated");
  return next;
}

}  // namespace

int RunCommandLine(const CommandLineWords& words, const std::string& commandLine, QLockFile& lock,
                   bool sending, const std::string& displayNote) {
  CommandLineMode = true;
  QCoreApplication::setApplicationName("Sending ...");
  // A quit signal ends the passes in order: what was handed over is filed as
  // the sender reports it, what was not stays queued.
  QuitWatch quitWatch;
  SecondInstance = !sending;
  int exitCode = kExitNothing;
  Queued queued;
  std::string failureLine;
  {
    ProgramObjects objects;
    try {
      // The configuration first: it chooses the code page the log line is written in.
      const std::string configProblem = objects.MakeDatabasesAndLanguage();
      SessionLog(0, std::string(sending ? "Application started with command line parameters =>"
                                        : "New instance started with command line parameters =>") +
                        platform::Utf8ToAnsi(commandLine));
      if (!displayNote.empty())
        SessionLog(0, GetMsgText("msgCmdOffscreen",
                                 "No display can be reached, so this run shows no window: ") +
                          platform::Utf8ToAnsi(displayNote));
      if (!configProblem.empty()) {
        // Without its settings no message could go out: nothing is queued,
        // and this run sends nothing.
        queued.why = platform::Utf8ToAnsi(configProblem);
        SessionLog(0, GetMsgText("msgCmdNothingQueued", "Nothing queued") + ": " + queued.why);
        sending = false;
      } else {
        queued = sending ? StartSendingRun(objects, words) : HandOverCommandLine(words);
      }
      const std::vector<std::string>& ids = queued.ids;
      // Queued first, then the lock: the sending run cannot miss these records.
      Sender sender = sending ? Sender::ThisRun : Sender::AnotherRun;
      if (!sending && !ids.empty()) {
        sender = AwaitOwnRecords(ids, lock);
        if (sender == Sender::ThisRun) {
          sending = true;
          SecondInstance = false;
          SessionLog(0, "No other run sends: this run sends the Outbox");
          objects.MakeEngine();
        }
      }
      bool passesFailed = false;
      if (sending) sender = SendOutboxWhileHolding(lock, passesFailed);
      AppTerminating = true;
      std::string why = queued.why;
      exitCode = ids.empty() ? kExitNothing : OwnRecordsOutcome(ids, sender, why);
      // A record that went out is never reported as not sent.
      if (passesFailed && exitCode != kExitSentNotFiled && exitCode != kExitMayHaveBeenSent) {
        exitCode = kExitFailed;
        why = GetMsgText("msgCmdPassFailed", "the Outbox could not be sent") + AlsoNotFiled(ids);
      }
      if (exitCode == kExitMayHaveBeenSent)
        failureLine = FailureLine(why, GetMsgText("msgCmdMayHaveBeenSent", "may have been sent: do not send it again"));
      else if (exitCode == kExitSentNotFiled)
        failureLine = FailureLine(why, GetMsgText("msgCmdSentNotFiled", "sent, but not filed"));
      else if (exitCode == kExitQueuedForSender)
        failureLine = FailureLine(why, GetMsgText("msgCmdQueued", "queued, not sent yet"));
      else if (exitCode != kExitSent)
        failureLine = FailureLine(why);
    } catch (const std::exception& e) {
      // Logged (a command-line run shows no box); records already queued
      // stay queued for the next run that sends.
      ReportException(e);
      AppTerminating = true;
      exitCode = queued.ids.empty() ? kExitNothing : kExitFailed;
      failureLine = FailureLine(platform::Utf8ToAnsi(e.what()));
    }
    SessionLog(0, "CMD application terminated");
    objects.DeleteObjects();
  }
  if (lock.isLocked()) lock.unlock();
  std::fputs(failureLine.c_str(), stderr);
  return exitCode;
}
