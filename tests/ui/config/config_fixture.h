#pragma once
// A fresh ApplicationDir with the shipped language file and service table,
// the translator, the recording boxes and a configuration in force; the
// configuration windows made as at start-up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "tests/support/gateway_service.h"
#include "common/globals.h"
#include "common/language.h"
#include "platform/core/file_util.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "tests/support/database_home.h"
#include "tests/support/test_support.h"
#include "ui/config/config_form.h"
#include "ui/config/config_windows.h"
#include "ui/config/service_details_form.h"
#include "ui/config/services_tab.h"
#include "ui/config/settings_tab.h"
#include "ui/wizard/quick_setup_form.h"

class ConfigWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>();
    testsupport::OpenFreshDatabases();
    std::string shipped;
    ASSERT_TRUE(platform::ReadWholeFile(testsupport::SourceDir() + "/data/Services.DB", shipped));
    ASSERT_TRUE(platform::ReplaceFileAtomically(dir_->File("Services.DB"), shipped));
    DBCheckChanged(fDB->DBPagerService);
    language_.LoadLanguageFile(dir_->File("language.csv"));
    language_.SetLanguage(1);
    Language = &language_;
    platform::SetUiServices(&ui_);
    SystemConfig = TSystemConfig{};
    SystemConfig.ID = kSystemConfigKey;
    SystemConfig.LinkType = ltInternet;
    SystemConfig.SMSCentral = "(Internet) KZQ Software";
    SystemConfig.CommPort = "(None)";
    SystemConfig.MobilePort = "(None)";
    SystemConfig.MobilePhoneSpeed = "9600";
    SystemConfig.FirstRun = 1;
    GatewayCredits = 0;
  }
  void TearDown() override {
    windows_.reset();
    platform::SetUiServices(nullptr);
    Language = nullptr;
    testsupport::CloseFreshDatabases();
    dir_.reset();
    SystemConfig = TSystemConfig{};
    GatewayCredits = 0;
    HelpTopic.clear();
  }

  ConfigWindows& Windows() {
    if (!windows_) {
      windows_ = std::make_unique<ConfigWindows>();
      Config().hooks.readCredits = [this] {
        ++creditReads_;
        GatewayCredits = 250;
      };
    }
    return *windows_;
  }
  ConfigForm& Config() { return Windows().Config(); }
  SettingsTab& Settings() { return *Config().TabGeneral; }
  ServicesTab& Services() { return *Config().TabSMSCentrals; }
  TfSMSDetails& Dialog() { return Windows().ServiceDialog(); }
  QuickSetupForm& Wizard() { return Windows().Wizard(); }

  TSystemConfig StoredConfig() {
    TSystemConfig c;
    EXPECT_EQ(DBGetRecord(fDB->DBConfiguration, kSystemConfigKey, c), DBResult::Done);
    return c;
  }
  TPagerService Service(const std::string& name) {
    TPagerService s;
    EXPECT_EQ(DBGetRecord(fDB->DBPagerService, name, s), DBResult::Done) << name;
    return s;
  }
  void AddService(const std::string& name, int protocol, const std::string& capability = "0000000000") {
    TPagerService s;
    s.ServiceName = name;
    s.AccessID = "1";
    s.Parameter1 = "9600,N,8,1";
    s.Protocol = protocol;
    s.Capability = capability;
    ASSERT_EQ(DBAddRecord(fDB->DBPagerService, s), DBResult::Done);
  }
  // The service table as the README's local-gateway recipe writes it: only
  // the user's own gateway.
  void KeepOnlyTheLocalGateway() {
    for (const std::string& name : DBReadKeys(fDB->DBPagerService))
      ASSERT_EQ(DBDeleteRecord(fDB->DBPagerService, name), DBResult::Done);
    AddLocalGateway();
  }
  void AddLocalGateway() {
    ASSERT_EQ(DBAddRecord(fDB->DBPagerService, testsupport::ReadmeLocalGateway()), DBResult::Done);
  }
  static std::vector<std::string> Items(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(platform::QStringToAnsi(box->itemText(i)));
    return items;
  }
  // A radio button clicked on its circle.
  static void ClickRadio(QAbstractButton* radio) {
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
  }
  // Runs steps, one per turn of the dialog's modal loop, while it is shown.
  // A step still pending when the test ends is dropped with the test, never
  // run in the next one (it would reach windows that are gone).
  void WhileModal(std::vector<std::function<void()>> steps) {
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto next = std::make_shared<std::function<void(size_t)>>();
    QObject* owner = &modalSteps_;
    *next = [shared, next, owner](size_t i) {
      if (i >= shared->size()) return;
      QTimer::singleShot(0, owner, [shared, next, i] {
        (*shared)[i]();
        (*next)(i + 1);
      });
    };
    (*next)(0);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : ui_.calls)
      if (call.kind == "box") texts.push_back(call.text);
    return texts;
  }

  std::unique_ptr<testsupport::TempDir> dir_;
  TLanguage language_;
  platform::RecordingUiServices ui_;
  std::unique_ptr<ConfigWindows> windows_;
  int creditReads_ = 0;
  QObject modalSteps_;  // owns the pending steps of WhileModal
};
