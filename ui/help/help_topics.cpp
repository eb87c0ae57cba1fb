#include "ui/help/help_topics.h"

#include <QShortcut>
#include <QWidget>
#include <QUrl>

#include "common/globals.h"
#include "platform/ui_services.h"
#include "ui/program_data.h"

namespace help {

const std::vector<std::string>& AllTopics() {
  static const std::vector<std::string> topics = {kMainTopic,       kConfigurationTopic, kSmsCentralTopic,
                                                  kSendTopic,       kAddressBookTopic,   kAboutTopic};
  return topics;
}

std::string ManualUrl(const std::string& dataDir, const std::string& topic) {
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(dataDir + kManualPath));
  url.setFragment(QString::fromStdString(topic));
  return url.toString(QUrl::FullyEncoded).toStdString();
}

void OpenHelp(const std::string& dataDir, const std::string& topic) {
  platform::Ui().OpenUrl(ManualUrl(dataDir, topic));
}

void InstallHelpKey(QWidget* window) {
  auto* key = new QShortcut(QKeySequence::HelpContents, window);
  QObject::connect(key, &QShortcut::activated, window, [] { OpenHelp(ProgramDataDir(), HelpTopic); });
}

}  // namespace help
