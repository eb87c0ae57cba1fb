// velmira-addin-host: our stand-in for the mail client. It registers add-in
// libraries as the system's registration tool does, and runs a small mail
// client that loads the add-ins its registration entries name, connects
// them, fires Startup, and lets its user click their buttons and fire
// reminders. See --help.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "addin/host/addin_loader.h"
#include "addin/host/host_window.h"
#include "addin/host/mailbox_file.h"
#include "addin/host/memory_model.h"
#include "addin/host/registry.h"
#include "platform/core/file_util.h"

namespace {

// Printed to stdout for a lone --help or -h, and to stderr when Parse rejects the arguments.
const char kUsage[] =
    "usage: velmira-addin-host [options]\n"
    "  --register LIBRARY     register an add-in library (its DllRegisterServer)\n"
    "  --unregister LIBRARY   remove its registration (its DllUnregisterServer)\n"
    "  --list                 list the registered add-ins\n"
    "  --mailbox FILE         the mailbox to run with (default: addin-host-mailbox.ini\n"
    "                         beside the registry; a sample is written when missing)\n"
    "  --click                click the add-in's \"&SMS\" button after start-up\n"
    "  --fire-reminders       fire the reminder of every item after start-up\n"
    "  --answer-boxes         answer every message box with OK, printing its text\n"
    "  --screenshot FILE      save a picture of the window after start-up\n"
    "  --quit                 end after the steps above\n"
    "The registry stand-in is $XDG_CONFIG_HOME/velmira/registry.ini.\n";

// An empty string means that option was not given. main tests them in a fixed order, so --register
// wins over --unregister, and both win over --list.
struct Options {
  std::string registerLibrary, unregisterLibrary, mailbox, screenshot;
  bool list = false, click = false, fireReminders = false, answerBoxes = false, quit = false;
};

// Walks the arguments once. A repeated option keeps its last value. It returns false for any
// unknown word, including --help when other arguments are present. It also returns false when a
// value option is last with nothing after it.
bool Parse(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Captures i by reference, so taking the value also moves the outer loop past it: "--mailbox
    // a.ini --quit" sets mailbox to "a.ini" and then reads --quit.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--register") { if (!value(o.registerLibrary)) return false; }
    else if (a == "--unregister") { if (!value(o.unregisterLibrary)) return false; }
    else if (a == "--mailbox") { if (!value(o.mailbox)) return false; }
    else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
    else if (a == "--list") o.list = true;
    else if (a == "--click") o.click = true;
    else if (a == "--fire-reminders") o.fireReminders = true;
    else if (a == "--answer-boxes") o.answerBoxes = true;
    else if (a == "--quit") o.quit = true;
    else return false;
  }
  return true;
}

// Both directions go through mailhost::RegisterServer. Success prints the library's absolute path
// and returns 0. Failure prints the error text it filled and returns exit status 1.
int Register(const std::string& library, bool unregister) {
  std::string error;
  if (comhost::Succeeded(mailhost::RegisterServer(library, unregister, error))) {
    std::printf("%s %s\n", unregister ? "Unregistered" : "Registered", platform::AbsolutePath(library).c_str());
    return 0;
  }
  std::fprintf(stderr, "%s: %s\n", library.c_str(), error.c_str());
  return 1;
}

// Reads the registry at its default path and prints one tab-separated line per registered add-in.
// It returns 0 even when there are none.
int List() {
  for (const auto& a : mailhost::FindRegisteredAddins(winreg::Registry(winreg::Registry::DefaultPath())))
    std::printf("%s\t%s\tLoadBehavior=%u\t%s\n", a.progId.c_str(), a.friendlyName.c_str(), a.loadBehavior,
                a.libraryPath.empty() ? "(no library)" : a.libraryPath.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  // Help is recognised only as the sole argument; anywhere else it is an unknown word and Parse
  // fails.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!Parse(args, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // These three modes return before any QApplication is created and before any mailbox is read or
  // written.
  if (!options.registerLibrary.empty()) return Register(options.registerLibrary, false);
  if (!options.unregisterLibrary.empty()) return Register(options.unregisterLibrary, true);
  if (options.list) return List();

  QApplication app(argc, argv);
  QApplication::setApplicationName("velmira-addin-host");
  const std::string registryPath = winreg::Registry::DefaultPath();
  std::string mailboxPath = options.mailbox;
  // Default path beside the registry: "/home/u/.config/velmira/registry.ini" cut after its last
  // '/' gives "/home/u/.config/velmira/addin-host-mailbox.ini". The sample is written only when
  // the file is missing, so later edits survive.
  if (mailboxPath.empty()) {
    mailboxPath = registryPath.substr(0, registryPath.rfind('/') + 1) + "addin-host-mailbox.ini";
    platform::MakeDirectories(mailboxPath.substr(0, mailboxPath.rfind('/')));
    if (!platform::FileExists(mailboxPath)) platform::ReplaceFileAtomically(mailboxPath, mailhost::SampleMailbox());
  }
  // The mailbox is loaded before any add-in connects, so connection and Startup already see its
  // items. A --mailbox path that does not exist loads as an empty store, because LoadMailbox
  // treats a missing file as success.
  auto mail = std::make_shared<mailclient::MemoryApplication>();
  if (!mailhost::LoadMailbox(mailboxPath, mail->Store())) {
    std::fprintf(stderr, "%s: cannot be read\n", mailboxPath.c_str());
    return 1;
  }

  // Answering boxes: the user of a scripted run, who clicks OK.
  QTimer boxAnswerer;
  // Every 20 ms, a modal QMessageBox, if there is one, has its text printed and is accepted as if
  // OK were clicked. The flush keeps its line in order with other output when stdout is piped.
  if (options.answerBoxes) {
    QObject::connect(&boxAnswerer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        std::printf("Box: %s\n", box->text().toStdString().c_str());
        std::fflush(stdout);
        box->accept();
      }
    });
    boxAnswerer.start(20);
  }

  // Load what starts with the mail client, connect it, then fire Startup. An
  // add-in registered to load that cannot makes the run end non-zero.
  int status = 0;
  // Holds only add-ins that both loaded and accepted the connection; only these are disconnected
  // and unloaded at the end.
  std::vector<std::unique_ptr<mailhost::LoadedAddin>> addins;
  for (const auto& registered : mailhost::FindRegisteredAddins(winreg::Registry(registryPath))) {
    // Entries without the load-at-startup behaviour are skipped silently and do not affect the
    // exit status.
    if (!registered.LoadsAtStartup()) continue;
    std::string error;
    auto loaded = mailhost::LoadedAddin::Load(registered, error);
    if (!loaded) {
      std::fprintf(stderr, "Add-in not loaded: %s\n", error.c_str());
      status = 1;
      continue;
    }
    if (!comhost::Succeeded(loaded->Connect(mail, comhost::kConnectStartup))) {
      std::fprintf(stderr, "Add-in %s refused the connection\n", registered.progId.c_str());
      status = 1;
      continue;
    }
    std::printf("Connected %s (%s)\n", registered.progId.c_str(), registered.friendlyName.c_str());
    addins.push_back(std::move(loaded));
  }
  // Fired once, after every add-in has been connected, so each sink advised while connecting
  // receives it.
  mail->FireStartup();

  // The constructor's Refresh builds the tool bar now, after connection and Startup, so buttons
  // the add-ins added by then are shown.
  mailhost::HostWindow window(mail);
  window.show();
  // Runs the scripted steps once the event loop starts and the window is up. The reference
  // captures stay valid because app.exec blocks until the loop ends.
  QTimer::singleShot(0, [&] {
    if (options.click) {
      // The caption must match exactly, ampersand included. A missing button sets the exit status
      // to 1 but the other steps still run.
      if (auto button = mailclient::FindControlByCaption(*mail->bars, "&SMS")) button->Click();
      else {
        std::fprintf(stderr, "No \"&SMS\" button to click\n");
        status = 1;
      }
    }
    if (options.fireReminders) window.FireAllReminders();
    if (!options.screenshot.empty()) {
      // Lets pending layout and paint events run so the grabbed picture shows the finished window.
      QApplication::processEvents();
      window.grab().save(QString::fromStdString(options.screenshot));
    }
    // As the user quits: File > Quit.
    if (options.quit) window.findChild<QAction*>("actionQuit")->trigger();
  });
  app.exec();

  // Every add-in is told of the shutdown before any library is unloaded. An Unload that fails is
  // only reported, and that library stays loaded until the process ends.
  for (auto& addin : addins) addin->Disconnect(comhost::kDisconnectHostShutdown);
  for (auto& addin : addins)
    if (!addin->Unload()) std::fprintf(stderr, "%s stays loaded until the end\n", addin->ProgId().c_str());
  // Saved after the add-ins are disconnected, so items they saved are written too. A failed write
  // makes the exit status 1.
  if (!mailhost::SaveMailbox(mailboxPath, mail->Store())) {
    std::fprintf(stderr, "%s: cannot be written\n", mailboxPath.c_str());
    status = 1;
  }
  return status;
}
