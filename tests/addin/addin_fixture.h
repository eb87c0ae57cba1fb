#pragma once
// Shared pieces of the add-in tests: a fresh program home ($VELMIRA_HOME) and
// registry ($XDG_CONFIG_HOME) per test, a recording stand-in for the
// hand-over services, and a catcher that answers the add-in's boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/addin_services.h"
#include "addin/host/registry.h"
#include "addin/registry_value.h"
#include "tests/support/test_support.h"

namespace addintest {

// The program's stand-in (fake_program/): it records its arguments and
// behaves as the environment tells it.
inline constexpr const char* kFakeProgramEnv = "VELMIRA_FAKE_PROGRAM";
inline constexpr const char* kFakeBehaviourEnv = "VELMIRA_FAKE_BEHAVIOUR";
inline std::string FakeProgramPath() { return VELMIRA_FAKE_PROGRAM_PATH; }

// The arguments of each run the stand-in recorded in file (without argv[0]).
inline std::vector<std::vector<std::string>> RecordedRuns(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream stream;
  stream << in.rdbuf();
  const std::string bytes = stream.str();
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at = bytes.find('\0'); at != std::string::npos; at = bytes.find('\0', from)) {
    pieces.push_back(bytes.substr(from, at - from));
    from = at + 1;
  }
  std::vector<std::vector<std::string>> runs;
  for (size_t i = 0; i < pieces.size();) {
    const size_t count = static_cast<size_t>(std::atoi(pieces[i++].c_str()));
    std::vector<std::string> run;
    for (size_t k = 0; k < count && i < pieces.size(); ++k) run.push_back(pieces[i++]);
    runs.push_back(run);
  }
  return runs;
}

// XDG_CONFIG_HOME points at a temporary folder while it lives.
class ConfigHome {
 public:
  ConfigHome() : dir_(/*asAppDir=*/false) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
  }
  ~ConfigHome() {
    if (hadOld_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  std::string RegistryPath() const { return dir_.Path() + "velmira/registry.ini"; }
  winreg::Registry Registry() const { return winreg::Registry(RegistryPath()); }
  // The install step's entry: the program's path.
  void SetProgramPath(const std::string& path) const {
    winreg::Registry r = Registry();
    ASSERT_TRUE(r.Apply({{winreg::JoinKey(winreg::kCurrentUser, dorvane::kProgramKey), "Path",
                          winreg::Value::String(path)}}));
  }
  void SetWaitTimeoutSeconds(uint32_t seconds) const {
    winreg::Registry r = Registry();
    ASSERT_TRUE(r.Apply({{winreg::JoinKey(winreg::kCurrentUser, dorvane::kAddinSettingsKey),
                          dorvane::kWaitTimeoutValue, winreg::Value::Dword(seconds)}}));
  }

 private:
  testsupport::TempDir dir_;
  std::string old_;
  bool hadOld_ = false;
};

// The stand-in program records its arguments here and behaves as told.
class FakeProgram {
 public:
  explicit FakeProgram(const testsupport::TempDir& dir) : record_(dir.File("fake-program.args")) {
    setenv(kFakeProgramEnv, record_.c_str(), 1);
    Behave("exit 0");
  }
  ~FakeProgram() {
    unsetenv(kFakeProgramEnv);
    unsetenv(kFakeBehaviourEnv);
  }
  void Behave(const std::string& behaviour) const { setenv(kFakeBehaviourEnv, behaviour.c_str(), 1); }
  std::vector<std::vector<std::string>> Runs() const { return RecordedRuns(record_); }
  // The arguments of the last run (none when it has not run).
  std::vector<std::string> Arguments() const {
    const auto runs = Runs();
    return runs.empty() ? std::vector<std::string>{} : runs.back();
  }
  void Forget() const { std::remove(record_.c_str()); }

 private:
  std::string record_;
};

// A hand-over that records every call and answers sends from a script.
class RecordingHandOver : public dorvane::HandOver {
 public:
  struct Send {
    std::string message, recipient;
    bool flash;
  };
  struct Copy {
    std::string to, subject, body;
  };
  int SendThroughMainProgram(const std::string& message, const std::string& recipient, bool flash) override {
    sends.push_back({message, recipient, flash});
    if (duringSend) duringSend();
    return sendResult;
  }
  void SaveToSentItems(const std::string& to, const std::string& subject, const std::string& body) override {
    if (failCopies) throw std::runtime_error("the store refused the item");
    copies.push_back({to, subject, body});
  }
  void WriteSessionLog(const std::string& text, bool show) override {
    logs.push_back(text);
    if (show) boxes.push_back(text);
  }

  int sendResult = 0;
  bool failCopies = false;
  std::function<void()> duringSend;
  std::vector<Send> sends;
  std::vector<Copy> copies;
  std::vector<std::string> logs;
  std::vector<std::string> boxes;
};

// Answers every modal box that comes up (OK) and keeps its text.
class BoxCatcher {
 public:
  BoxCatcher() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts.push_back(box->text().toStdString());
        titles.push_back(box->windowTitle().toStdString());
        box->accept();
      }
    });
    timer_.start(10);
  }
  std::vector<std::string> texts;
  std::vector<std::string> titles;

 private:
  QTimer timer_;
};

}  // namespace addintest
