#pragma once
// A fresh ApplicationDir with the shipped language file, a link, and the
// session log to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/globals.h"
#include "common/language.h"
#include "engine/serial/serial_com.h"
#include "tests/peers/pty_simulator.h"
#include "tests/support/test_support.h"

class SerialFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    appDir_ = std::make_unique<testsupport::TempDir>();
    // A copy: a lookup of a missing key would append it to the file.
    std::ifstream shipped(testsupport::SourceDir() + "/data/language.csv", std::ios::binary);
    appDir_->Write("language.csv", std::string(std::istreambuf_iterator<char>(shipped), {}));
    language_ = std::make_unique<TLanguage>();
    language_->LoadLanguageFile(appDir_->File("language.csv"));
    language_->SetLanguage(1);
    Language = language_.get();
    AppTerminating = false;
    DebugMode = false;
    link_ = std::make_unique<TSerialCom>(0);
  }
  void TearDown() override {
    link_.reset();
    AppTerminating = false;
    DebugMode = false;
    Language = nullptr;
    language_.reset();
    appDir_.reset();
  }

  std::string Log() const { return appDir_->Read("SESSION.LOG"); }
  bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

  std::unique_ptr<testsupport::TempDir> appDir_;
  std::unique_ptr<TLanguage> language_;
  std::unique_ptr<TSerialCom> link_;
};
