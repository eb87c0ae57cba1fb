#include "app/command_line_run.h"

#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>
#include <cstdlib>

#include "app/program_objects.h"
#include "app/test_hooks.h"
#include "ui/tray_status.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "engine/queue/outbox_store.h"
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

// Passes until one handles nothing (or the program terminates). True when
// any pass handled a record. A pass that cannot work (an unusable pass lock,
// a record the store refuses to file; logged) sets failed and ends them.
bool RunPasses(SendQueue& queue, bool& failed) {
  bool any = false;
  while (!AppTerminating) {
    const OutboxPassResult r = queue.SendOutbox();
    if (!r.error.empty()) {
      failed = true;
      break;
    }
    if (r.lockBusy) {
      // Another process's pass runs; it releases the pass lock at its end.
      WaitMs(kBusyPassRetryMs);
      continue;
    }
    if (r.last != SendOutcome::None) CommandLineResult = r.last == SendOutcome::Sent ? 0 : -1;
    if (r.handled == 0) break;
    any = true;
  }
  return any;
}

// Who sends this run's records once it ends.
enum class Sender { ThisRun, AnotherRun, Nobody };

// After a failed tryLock: another run holds the sending role (it sends what
// was queued before), or the lock file cannot be used at all (a directory, a
// link, no room), and then no run ever sends.
Sender HolderAfterFailedTry(const QLockFile& lock) {
  const bool held = lock.error() == QLockFile::LockFailedError &&
                    platform::FileExists(lock.fileName().toStdString());
  if (held) return Sender::AnotherRun;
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

// Whether the record went out but could not be filed (noted for the next pass).
bool SentNotFiled(const TMessageType& record) {
  return record.Sent == msSending && SentNotFiledReceipt(record.ID).has_value();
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

// The outcome of this run's own records: 255 when one failed, or when one is
// still waiting and no run will send it (why says which); 3 when they all
// went out but one could not be filed; else 0 (sent, or queued for the run
// that sends now).
int OwnRecordsOutcome(const std::vector<std::string>& ids, Sender sender, std::string& why) {
  std::vector<std::string> waiting;
  size_t notFiled = 0;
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
  if (!waiting.empty() && sender != Sender::AnotherRun) {
    SessionLog(0, "Not sent: no run can send " + std::to_string(waiting.size()) +
                      " message(s) of this run, which stay in the Outbox (the first " + waiting.front() + ")");
    why = GetMsgText("msgCmdNobodySends", "no run can send it now, so it stays in the Outbox") + AlsoNotFiled(ids);
    return kExitFailed;
  }
  if (notFiled == 0) return kExitSent;
  why = NotFiledText();
  return kExitSentNotFiled;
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
// lock, or nobody.
Sender SendOutboxWhileHolding(QLockFile& lock, bool& failed) {
  TrayStatus tray;
  if (!tray.Show()) SessionLog(0, "Triggered from service");
  SMSSenderOutbox sender(*SMSSender);
  SendQueue queue(sender, QueueMode{.commandLine = true});
  int fruitlessRounds = 0;
  Sender next = Sender::Nobody;
  for (;;) {
    const bool handled = RunPasses(queue, failed);
    testhooks::HoldBeforeRelease();
    lock.unlock();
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
        if (lock.tryLock(0)) {
          sending = true;
          SecondInstance = false;
          SessionLog(0, "No other run sends: this run sends the Outbox");
          objects.MakeEngine();
        } else {
          sender = HolderAfterFailedTry(lock);
        }
      }
      bool passesFailed = false;
      if (sending) sender = SendOutboxWhileHolding(lock, passesFailed);
      AppTerminating = true;
      std::string why = queued.why;
      exitCode = ids.empty() ? kExitNothing : OwnRecordsOutcome(ids, sender, why);
      // A record that went out is never reported as not sent.
      if (passesFailed && exitCode != kExitSentNotFiled) {
        exitCode = kExitFailed;
        why = GetMsgText("msgCmdPassFailed", "the Outbox could not be sent") + AlsoNotFiled(ids);
      }
      if (exitCode == kExitSentNotFiled)
        failureLine = FailureLine(why, GetMsgText("msgCmdSentNotFiled", "sent, but not filed"));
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
