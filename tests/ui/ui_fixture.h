/*
 * Everything SetUp installs, TearDown removes: the UI services, the language, the databases and
 * the data directory. TearDown also clears the AppTerminating and DirectLinkMode flags a test may
 * have set. The recorded calls in ui_ let tests read which boxes and URLs were shown instead of
 * displaying them.
 */
#pragma once
// A fresh ApplicationDir with the shipped data files, the databases open, a
// recording UiServices in force and the configuration of a modem link.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/globals.h"
#include "common/language.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "tests/support/database_home.h"
#include "tests/support/test_support.h"
#include "ui/program_data.h"

class UiTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>();
    const std::string data = testsupport::SourceDir() + "/data/";
    // std::filesystem::copy_file throws if the target already exists, so this relies on the fresh
    // TempDir made just above.
    for (const char* file : {"Skins.DB", "SamplePicture.gif", "SampleLogo.gif", "operators.db"})
      std::filesystem::copy_file(data + file, dir_->File(file));
    SetProgramDataDir(data);
    testsupport::OpenFreshDatabases();
    Language = new TLanguage();
    Language->LoadLanguageFile(ApplicationDir + "language.csv");
    Language->SetLanguage(1);
    SystemConfig = TSystemConfig{};
    SystemConfig.ID = kSystemConfigKey;
    SystemConfig.Skin = "Graphite";
    SystemConfig.LinkType = ltModem;
    SystemConfig.FirstRun = 1;
    HelpTopic.clear();
    // Installed last and removed first in TearDown, while the language and databases still exist.
    platform::SetUiServices(&ui_);
  }
  void TearDown() override {
    platform::SetUiServices(nullptr);
    delete Language;
    Language = nullptr;
    testsupport::CloseFreshDatabases();
    SetProgramDataDir("");
    AppTerminating = false;
    DirectLinkMode = false;
  }
  // The texts of the boxes shown so far.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& call : ui_.calls)
      if (call.kind == "box") texts.push_back(call.text);
    return texts;
  }
  // The URLs opened so far, in order.
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const auto& call : ui_.calls)
      if (call.kind == "url") urls.push_back(call.text);
    return urls;
  }
  // The gateway host is fixed. The ASSERT inside this void helper ends only the helper on failure,
  // not the calling test.
  void AddService(const std::string& name, const std::string& capability, int protocol = spInternet,
                  const std::string& parameter4 = "") {
    TPagerService s;
    s.ServiceName = name;
    s.Parameter1 = "gw.example";
    s.Parameter4 = parameter4;
    s.Protocol = protocol;
    s.Capability = capability;
    ASSERT_EQ(DBAddRecord(fDB->DBPagerService, s), DBResult::Done);
  }

  std::unique_ptr<testsupport::TempDir> dir_;
  platform::RecordingUiServices ui_;
};
