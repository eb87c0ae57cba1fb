#pragma once
// A fresh ApplicationDir with the six databases given their files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/globals.h"
#include "storage/databases.h"
#include "tests/support/test_support.h"

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>();
    fDB = new TfDB;
    SecondInstance = false;
    OpenDatabases();
  }
  void TearDown() override {
    delete fDB;
    fDB = nullptr;
    SystemConfig = TSystemConfig{};
    dir_.reset();
  }
  std::string Path(const std::string& file) const { return dir_->File(file); }
  std::string Bytes(const std::string& file) const { return dir_->Read(file); }
  void Write(const std::string& file, const std::string& bytes) const { dir_->Write(file, bytes); }
  std::string Log() const { return dir_->Read("SESSION.LOG"); }
  // Opens db on a file whose folder then vanishes: its next reopen fails.
  void MakeUnreachable(TApdIniDBase& db) const {
    std::filesystem::create_directory(Path("gone"));
    db.SetFileName(Path("gone/" + std::string(kMessagesFile)));
    db.SetOpen(true);
    std::filesystem::remove_all(Path("gone"));
  }

  std::unique_ptr<testsupport::TempDir> dir_;
};

// A database file in the stored layout with the given index keys, count and
// record sections (each already "[key]\r\n...").
inline std::string DBFileText(const std::vector<std::string>& keys, int count,
                              const std::string& sections) {
  std::string text = "[Index]\r\n";
  for (const std::string& k : keys) text += k + "=#\r\n";
  text += "[Defaults]\r\n_Entries=" + std::to_string(count) + "\r\n" + sections;
  return text;
}
