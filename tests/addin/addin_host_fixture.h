#pragma once
// The library as the mail client meets it: registered through its own entry
// point, found through the registration entries, opened by the registered
// path, its add-in object made by its class factory and connected to an
// in-memory mail client.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <regex>

#include "addin/host/addin_loader.h"
#include "addin/host/memory_model.h"
#include "tests/addin/addin_fixture.h"

namespace addintest {

inline std::string LibraryPath() { return VELMIRA_DORVANE_PATH; }

class AddinHost {
 public:
  explicit AddinHost(const ConfigHome& config) : config_(config) {}
  // As the mail client ends: its windows go (a send form left open would
  // keep the library, and the application it was connected to, for the
  // next host of this process), then the library is let go.
  ~AddinHost() {
    if (QWidget* form = SendForm()) form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    addin.reset();
  }

  // Registers the library and loads what the registration names.
  void RegisterAndLoad() {
    std::string error;
    ASSERT_EQ(mailhost::RegisterServer(LibraryPath(), false, error), comhost::kOk) << error;
    const auto addins = mailhost::FindRegisteredAddins(config_.Registry());
    ASSERT_EQ(addins.size(), 1u);
    ASSERT_EQ(addins[0].libraryPath, LibraryPath());
    ASSERT_TRUE(addins[0].LoadsAtStartup());
    addin = mailhost::LoadedAddin::Load(addins[0], error);
    ASSERT_NE(addin, nullptr) << error;
  }
  // The send form the library shows, or null.
  static QWidget* SendForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "SendSMS" && w->isVisible()) return w;
    return nullptr;
  }
  // Types text into the open form and clicks Send.
  static void SendFromForm(const QString& text) {
    QWidget* form = SendForm();
    ASSERT_NE(form, nullptr);
    form->findChild<QPlainTextEdit*>("tbMessage")->setPlainText(text);
    QTest::mouseClick(form->findChild<QPushButton*>("SendButton"), Qt::LeftButton);
  }

  std::shared_ptr<mailclient::MemoryApplication> app = std::make_shared<mailclient::MemoryApplication>();
  std::unique_ptr<mailhost::LoadedAddin> addin;

 private:
  const ConfigHome& config_;
};

// The add-in's lines of a session log (the texts after their stamps), in order.
inline std::vector<std::string> AddinLogLines(const std::string& log) {
  static const std::regex line(R"(\[\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\]  ([^\r\n]*)\r\n)");
  std::vector<std::string> texts;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1].str());
  return texts;
}

}  // namespace addintest
