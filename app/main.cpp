// Velmira's entry point. Three or more parameters make a command-line run (a
// send request; see README); fewer an interactive run.
#include <QApplication>
#include <QLockFile>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/command_line_run.h"
#include "app/display_choice.h"
#include "app/font_warm_up.h"
#include "app/program_objects.h"
#include "app/program_windows.h"
#include "app/quit_signals.h"
#include "app/test_hooks.h"
#include "app/usage.h"
#include "common/application_dir.h"
#include "common/globals.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "common/text_helpers.h"
#include "engine/queue/command_line_request.h"
#include "engine/queue/idle_poll.h"
#include "engine/sms_sender.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/file_util.h"
#include "platform/ui_services.h"
#include "storage/records.h"
#include "ui/outbox_reports.h"
#include "ui/program_data.h"
#include "ui/qt_ui_services.h"
#include "ui/controls/window_accessibility.h"

namespace {

// An exception that reaches the event loop is reported, not fatal.
template <class Base>
class Reporting : public Base {
 public:
  using Base::Base;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return Base::notify(receiver, event);
    } catch (const std::exception& e) {
      ReportException(e);
    } catch (...) {
      ReportException("Exception", "unknown exception");
    }
    return false;
  }
};

std::string ExecutableDir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

// Without XDG_RUNTIME_DIR (a plain ssh or cron session) Qt warns while it
// starts and then uses a folder of its own: nothing for the user to act on,
// so that one message is dropped and every other goes on as usual.
QtMessageHandler qtDefaultHandler = nullptr;
void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) return;
  if (qtDefaultHandler) qtDefaultHandler(type, context, message);
}

// An interactive run shows the phone window and sends what is queued from its
// idle poll until the user quits (or SIGINT or SIGTERM arrives).
int RunInteractive(QCoreApplication& app, FontConfigWarmUp& fonts, const std::string& shippedDir,
                   const std::string& shippedProblem) {
  SessionLog(0, "Application started");
  QApplication::setApplicationName(QString::fromStdString(kAppTitle));
  // Before any window: a screen reader's actions reach the handlers a click does.
  InstallAccessibility();
  {
    ProgramObjects objects;
    try {
      DebugTrace(0, "Create MainForm", TraceEcho::kShown);
      objects.MakeDatabasesAndLanguage();  // without settings the setup wizard asks for them
      objects.MakeEngine();
      SessionLog(0, "Running on " + GetWindowsVersion() + GetAdminSuffix());
      HelpTopic = "idh_velmira";
      DirectLinkMode = SystemConfig.LinkType == ltDirectLink;
      SMSSenderOutbox sender(*SMSSender);
      SendQueue queue(sender);
      OutboxReports reports;
      queue.SetObserver(&reports);
      QtUiServices uiServices;
      platform::SetUiServices(&uiServices);
      SetProgramDataDir(shippedDir);
      // The phone's first pictures are decoded on worker threads, and the
      // phone is the first window to lay out text.
      PhoneStart phone;
      MainForm::DecodeFirstImages(phone.images);
      phone.textReady = [&fonts] { fonts.Wait(); };
      ProgramWindows windows(std::move(phone));
      windows.Connect(queue, reports);
      OutboxIdlePoll poll(queue);
      poll.Start();
      // A pass that runs now leaves what it has not handed over queued.
      QuitWatch quitWatch([&] { app.quit(); });
      // A quit asked for while the program was made shows no window.
      if (!QuitRequested()) {
        windows.Show();
        if (!shippedProblem.empty())
          QTimer::singleShot(0, &app, [&] { ShowMsgBox(nullptr, kAppTitle, 1, shippedProblem + "."); });
        app.exec();
      }
      AppTerminating = true;
      poll.Stop();
      platform::SetUiServices(nullptr);
    } catch (const std::exception& e) {
      ReportException(e);
    }
    objects.DeleteObjects();
  }
  SessionLog(0, "Application terminated");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Parameters arrive in the locale's encoding (UTF-8); texts are converted
  // to the code page where they enter the request, paths stay as given. They
  // are taken before the application object may remove any of its own.
  std::vector<std::string> parameters(argv + 1, argv + argc);
  // A write beyond the file-size limit (ulimit -f) fails as a full disk does,
  // with its reason, instead of killing a run that has sent and not filed yet.
  std::signal(SIGXFSZ, SIG_IGN);
  const bool option = !parameters.empty() && (parameters[0] == "--help" || parameters[0] == "--version");
  // With other arguments an option is a mistake, never a send: "--help Anna
  // please" would otherwise send "please" to Anna.
  if (option && parameters.size() > 1) {
    std::fprintf(stderr, "velmira: %s takes no other arguments; see velmira --help\n", parameters[0].c_str());
    return kExitNothing;
  }
  if (option) {
    const std::string text =
        parameters[0] == "--help" ? UsageText(ChooseApplicationDir()) : VersionText();
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  const CommandLineWords words = ParseCommandLine(parameters);
  const bool commandLineRun = words.commandLineRun;
  // From here on SIGINT and SIGTERM end a run in order, however early they
  // come: the window shows only if none came before it, and a command-line
  // run files what it handed over before it ends.
  InstallQuitSignals();
  // An interactive run lays out text first thing: fontconfig reads meanwhile.
  std::optional<FontConfigWarmUp> fonts;
  if (!commandLineRun) fonts.emplace();
  qtDefaultHandler = qInstallMessageHandler(FilterQtMessages);
  // A shipped file that cannot be used (a folder or a link in its place)
  // stops no run: the log names it and why.
  std::vector<std::string> dataNotices;
  const std::string shippedDir = ShippedDataDir(ExecutableDir());
  if (std::string error, chosen = ChooseApplicationDir();
      !SetUpApplicationDir(chosen, shippedDir, ApplicationDir, error, &dataNotices)) {
    std::fprintf(stderr, "velmira: cannot use the data folder %s: %s\n", chosen.c_str(), error.c_str());
    return kExitNothing;
  }
  // A copied binary, or an install that lost files: said once, on the
  // terminal, in the log and (interactive) in a box; the run goes on with
  // the built-in texts and writes nothing in the missing files' place.
  const std::string shippedProblem = ShippedFolderProblem(shippedDir);
  if (!shippedProblem.empty()) {
    std::fprintf(stderr, "velmira: %s\n", shippedProblem.c_str());
    dataNotices.push_back(shippedProblem);
  }
  std::string commandLine;
  for (int i = 0; i < argc; ++i) commandLine += (i ? " " : "") + std::string(argv[i]);
  // The sending role is tried before anything else: a run that only queues
  // needs no display platform (and starts faster).
  std::unique_ptr<QLockFile> lock;
  bool sending = false;
  if (commandLineRun) {
    lock = std::make_unique<QLockFile>(QString::fromStdString(ApplicationDir + "Velmira.lock"));
    lock->setStaleLockTime(0);  // only a lock whose process is gone counts as stale
    sending = lock->tryLock(0);
  }
  // A command-line run's parameters are outside texts (a mail client passes a
  // meeting's location and body): Qt gets none of them, so none can choose a
  // platform plugin, a plugin folder or a style.
  int qtArgc = commandLineRun ? 1 : argc;
  std::unique_ptr<QCoreApplication> app;
  std::string displayNote;
  if (!commandLineRun || sending) {
    DisplayChoice display = ChooseDisplay();
    // An interactive run may name Qt's platform itself ("-platform offscreen").
    if (!commandLineRun && std::find(parameters.begin(), parameters.end(), "-platform") != parameters.end())
      display = DisplayChoice{true, "", ""};
    if (!display.usable && !commandLineRun) {
      std::fprintf(stderr,
                   "velmira: no display: %s. Start it in a desktop session, or with "
                   "QT_QPA_PLATFORM=offscreen to send the Outbox without a window.\n",
                   display.reason.c_str());
      return kExitNothing;
    }
    if (!display.usable) {
      // A send needs no window: it goes on without one (and without the tray icon).
      display.platform = "offscreen";
      displayNote = display.reason;
    }
    PlatformOverride platform(display.platform);
    app = std::make_unique<Reporting<QApplication>>(qtArgc, argv);
    ReleaseDisplayProbe();
  } else {
    app = std::make_unique<Reporting<QCoreApplication>>(qtArgc, argv);
  }
  testhooks::ApplyFromEnvironment();

  DebugMode = !parameters.empty() && UpperText(parameters[0]).find("/DEBUG") != std::string::npos;
  for (const std::string& notice : dataNotices) SessionLog(0, notice);
  if (commandLineRun) return RunCommandLine(words, commandLine, *lock, sending, displayNote);
  return RunInteractive(*app, *fonts, shippedDir, shippedProblem);
}
