/*
 * Builds the manual's file URL with the topic as its fragment and opens it through the platform's
 * UI services. When no browser starts, a log line and a message box name the manual's file
 * instead. Topics arrive through the HelpTopic global, which F1 reads at the moment it is pressed.
 */
#include "ui/help/help_topics.h"

#include <QApplication>
#include <QDir>
#include <QShortcut>
#include <QWidget>
#include <QUrl>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/system_helpers.h"
#include "platform/ui_services.h"
#include "ui/program_data.h"

namespace help {

const std::vector<std::string>& AllTopics() {
  static const std::vector<std::string> topics = {kMainTopic,       kConfigurationTopic, kSmsCentralTopic,
                                                  kSendTopic,       kAddressBookTopic,   kAboutTopic};
  return topics;
}

std::string ManualUrl(const std::string& dataDir, const std::string& topic) {
  // dataDir is joined by plain concatenation, so it must end with a separator; FullyEncoded
  // percent-encodes the path, so a space in it becomes %20.
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(dataDir + kManualPath));
  url.setFragment(QString::fromStdString(topic));
  return url.toString(QUrl::FullyEncoded).toStdString();
}

namespace {

void Open(const std::string& url, const std::string& dataDir, QWidget* owner) {
  if (platform::Ui().OpenUrl(url)) return;
  // cleanPath is applied only to the name shown to the user, collapsing doubled separators and
  // "..".
  const std::string manual = QDir::cleanPath(QString::fromStdString(dataDir + kManualPath)).toStdString();
  SessionLog(0, "No web browser could be started to show " + url + "; the manual is the file " + manual);
  ShowMsgBox(owner ? owner : QApplication::activeWindow(), kAppTitle, 1,
             GetMsgText("msgNoBrowser") + "\n" + url + "\n\n" + GetMsgText("msgManualIsAt") + "\n" + manual);
}

}  // namespace

void OpenHelp(const std::string& dataDir, const std::string& topic, QWidget* owner) {
  Open(ManualUrl(dataDir, topic), dataDir, owner);
}

void OpenInBrowser(const std::string& url, QWidget* owner) { Open(url, ProgramDataDir(), owner); }

void InstallHelpKey(QWidget* window) {
  auto* key = new QShortcut(QKeySequence::HelpContents, window);
  // HelpTopic is read when F1 fires, not when the key is installed, so it follows whichever window
  // set it last.
  QObject::connect(key, &QShortcut::activated, window, [] { OpenHelp(ProgramDataDir(), HelpTopic); });
}

}  // namespace help
