#pragma once
// A fresh ApplicationDir with its databases, a receiver on a simulated phone,
// the recording box services and a status window that counts its marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/globals.h"
#include "common/language.h"
#include "engine/phone/sms_receiver.h"
#include "engine/queue/pass_lock.h"
#include "engine/serial/serial_com.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "tests/peers/gammu_messages.h"
#include "tests/peers/gsm_phone.h"
#include "tests/support/database_home.h"
#include "tests/support/test_support.h"

// Counts what the receiver does with the status window; a hook can run code
// at a mark, in the middle of a synchronisation.
class CountingStatusWindow : public StatusWindow {
 public:
  void Show() override { events.push_back("show"), visible = true; }
  void Close() override { events.push_back("close"), visible = false; }
  void Mark() override {
    ++marks;
    if (onMark) onMark();
  }
  void OfferCancel() override { events.push_back("offer cancel"); }
  bool CancelPressed() const override { return cancelPressed; }
  bool cancelPressed = false;  // as the user's press sets it
  std::vector<std::string> events;
  bool visible = false;
  int marks = 0;
  std::function<void()> onMark;
};

// The recording box services, noting with each box whether a send through
// the phone could go out while it is shown: the lock on the phone's port
// free and the port closed.
class LinkWatchingUi : public platform::RecordingUiServices {
 public:
  explicit LinkWatchingUi(const std::unique_ptr<TSerialCom>& link) : link_(link) {}
  int MessageBox(void* owner, const std::string& caption, const std::string& text, unsigned flags,
                 int buttonLanguage) override {
    sendCouldRun.push_back(SerialPortLock(ApplicationDir, phonePort ? phonePort() : std::string()).Held() &&
                           !link_->IsOpen());
    return RecordingUiServices::MessageBox(owner, caption, text, flags, buttonLanguage);
  }
  std::vector<bool> sendCouldRun;  // one for each call
  std::function<std::string()> phonePort;

 private:
  const std::unique_ptr<TSerialCom>& link_;
};

class PhoneSyncFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>();
    testsupport::OpenFreshDatabases();
    Language = new TLanguage();
    Language->LoadLanguageFile(dir_->File("language.csv"));
    Language->SetLanguage(1);
    DebugMode = false;
    SystemConfig.CharacterSet = 0;
    link_ = std::make_unique<TSerialCom>(0);
    receiver_ = std::make_unique<TSMSReceiver>(link_.get(), 0);
    receiver_->SetStatusWindow(&status_);
    platform::SetUiServices(&ui_);
    ui_.phonePort = [this] { return device_ ? Device() : std::string(); };
  }
  void TearDown() override {
    platform::SetUiServices(nullptr);
    receiver_.reset();
    link_.reset();
    delete Language;
    Language = nullptr;
    testsupport::CloseFreshDatabases();
    SystemConfig = TSystemConfig{};
    DebugMode = false;
    dir_.reset();
  }

  void StartPhone(const peers::PhoneScript& script) {
    device_.reset();
    phone_ = std::make_shared<peers::GsmPhone>(script);
    device_ = std::make_unique<peers::PtySimulator>(phone_);
  }
  std::string Device() const { return device_->DevicePath(); }

  void AddContact(const std::string& name, const std::string& number) {
    TAddressBook entry;
    entry.Name = name;
    entry.Number = number;
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, entry), DBResult::Done);
  }

  // The address book as "name=number", in its key order.
  static std::vector<std::string> AddressBook() {
    std::vector<std::string> entries;
    const std::vector<std::string> keys = fDB->DBAddressBook.GetRecordList();
    for (const auto& key : keys) {
      TAddressBook entry;
      DBGetRecord(fDB->DBAddressBook, key, entry);
      entries.push_back(entry.Name + "=" + entry.Number);
    }
    return entries;
  }

  // Every stored message as "folder|recipient|line/line", sorted.
  static std::vector<std::string> StoredMessages() {
    std::vector<std::string> messages;
    const std::vector<std::string> keys = fDB->DBMessages.GetRecordList();
    for (const auto& key : keys) {
      TMessageType record;
      DBGetRecord(fDB->DBMessages, key, record);
      std::string text = record.Folder + "|" + record.Recipient + "|";
      const auto lines = GetMessageLines(key, record.NbrMsgLines);
      for (size_t i = 0; i < lines.size(); ++i) text += (i ? "/" : "") + lines[i];
      messages.push_back(text);
    }
    std::sort(messages.begin(), messages.end());
    return messages;
  }

  std::string Log() const { return dir_->Read("SESSION.LOG"); }
  bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

  // The commands the phone received, without the opening "AT".
  std::vector<std::string> CommandsAfterAt() const {
    auto commands = phone_->Commands();
    if (!commands.empty() && commands.front() == "AT") commands.erase(commands.begin());
    return commands;
  }

  std::unique_ptr<testsupport::TempDir> dir_;
  std::unique_ptr<TSerialCom> link_;
  std::unique_ptr<TSMSReceiver> receiver_;
  std::shared_ptr<peers::GsmPhone> phone_;
  std::unique_ptr<peers::PtySimulator> device_;
  LinkWatchingUi ui_{link_};
  CountingStatusWindow status_;
  int owner_ = 0;  // the address stands for the caller's window handle
};
