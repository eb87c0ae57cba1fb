/*
 * Gives each queue test a fixture that sets up and tears down shared global state: the temporary
 * directory, fresh databases, the global Language object, SystemConfig and the run flags. SetUp
 * creates the directory before loading the language file from it. TearDown undoes the setup and
 * releases the directory last, after the databases are closed. The helpers write straight into the
 * fDB tables and SystemConfig, so tests call them after SetUp and before running a pass.
 */
#pragma once
// A fresh ApplicationDir with the databases, the shipped language file and a
// configuration; helpers that store services, contacts and messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/globals.h"
#include "common/language.h"
#include "platform/core/file_util.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "tests/support/database_home.h"
#include "tests/support/test_support.h"

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>();
    testsupport::OpenFreshDatabases();
    // Language is a raw global owned by the fixture; TearDown deletes it and sets it back to
    // nullptr so no later code sees a dangling pointer.
    Language = new TLanguage();
    Language->LoadLanguageFile(dir_->File("language.csv"));
    Language->SetLanguage(1);
  }
  void TearDown() override {
    delete Language;
    Language = nullptr;
    testsupport::CloseFreshDatabases();
    // Assigning a default config clears what Configure set, so one test's link type and centre
    // never carry over into the next.
    SystemConfig = TSystemConfig{};
    ResetRunFlags();
    dir_.reset();
  }

  void AddService(const std::string& name, int protocol, const std::string& parameter1 = "",
                  const std::string& capability = "", const std::string& parameter4 = "") {
    TPagerService s;
    s.ServiceName = name;
    s.AccessID = "user";
    s.API_ID = "api";
    s.AccessPassword = "secret";
    s.Parameter1 = parameter1;
    s.Parameter4 = parameter4;
    // A gateway with its request template: one without it cannot send.
    if (protocol == spInternet)
      s.Parameter3 = "/send|/ring|/bin|/x|user=&api=&password=&to=&text=&ring=&data=&oper=&from=&&";
    s.Protocol = protocol;
    s.Capability = capability;
    // A failing ASSERT_EQ in this void helper returns only from the helper, and the calling test
    // goes on.
    ASSERT_EQ(DBAddRecord(fDB->DBPagerService, s), DBResult::Done);
  }
  void AddContact(const std::string& name, const std::string& number) {
    TAddressBook a;
    a.Name = name;
    a.Number = number;
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, a), DBResult::Done);
  }
  void Configure(int linkType, const std::string& central) {
    SystemConfig.LinkType = linkType;
    SystemConfig.SMSCentral = central;
    SystemConfig.MobilePort = "Direct to COM1";
    SystemConfig.MobilePhoneSpeed = "9600";
    SystemConfig.CommPort = "/dev/modem";
    SystemConfig.DialPrefix = "0";
    SystemConfig.SenderID = "Me";
    // The global DirectLinkMode follows the link type: Configure(ltDirectLink, "Svc") sets it
    // true, and any other link sets it false.
    DirectLinkMode = linkType == ltDirectLink;
  }
  std::string Queue(const std::string& recipient, const std::vector<std::string>& lines,
                    int type = mtText, const std::string& prefix = "20260101120000") {
    // Every record is stored in the Outbox folder; tests that queue several records pass a
    // different prefix for each.
    return AddMessageToDB(prefix, recipient, lines, type, "Outbox");
  }
  TMessageType Record(const std::string& id) {
    TMessageType m;
    // The result of DBGetRecord is not checked, so an unknown id is not reported here.
    DBGetRecord(fDB->DBMessages, id, m);
    return m;
  }

  std::unique_ptr<testsupport::TempDir> dir_;
};

