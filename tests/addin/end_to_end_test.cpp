// The add-in with the real program: a click and a reminder in the mail
// client reach the local HTTP gateway through `velmira`; the records land in
// "Sent" and both write their lines into the one session log.
#include <gtest/gtest.h>

#include "addin/process_wait.h"
#include "tests/addin/addin_host_fixture.h"
#include "tests/app/app_fixture.h"

namespace {

class AddinEndToEndTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The program inherits the mail client's environment: ours, as a run gets it.
    const QProcessEnvironment env = Environment();
    for (const char* name : {"VELMIRA_HOME", "VELMIRA_PAUSE_SCALE", "VELMIRA_CONNECT_TO", "QT_QPA_PLATFORM"})
      setenv(name, env.value(name).toStdString().c_str(), 1);
    config_ = std::make_unique<addintest::ConfigHome>();
    config_->SetProgramPath(Program());
    host_ = std::make_unique<addintest::AddinHost>(*config_);
    host_->app->Store().AddContact("Doe, John", "+44 (20) 7946 0000");
    host_->app->Store().AddContact("Ann Lee", "+111");
  }
  void TearDown() override {
    host_.reset();
    config_.reset();
    unsetenv("VELMIRA_CONNECT_TO");
    unsetenv("VELMIRA_PAUSE_SCALE");
    AppTest::TearDown();
  }
  // The mail client starts with the add-in; its button opens the send form.
  void ConnectAndClickTheButton() {
    host_->RegisterAndLoad();
    ASSERT_EQ(host_->addin->Connect(host_->app, comhost::kConnectStartup), comhost::kOk);
    ASSERT_EQ(host_->app->FireStartup(), mailclient::kOk);
    auto button = mailclient::FindControlByCaption(*host_->app->bars, "&SMS");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->Click(), mailclient::kOk);
  }

  std::unique_ptr<addintest::ConfigHome> config_;
  std::unique_ptr<addintest::AddinHost> host_;
};

TEST_F(AddinEndToEndTest, ClickAndReminderSendThroughTheProgram) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndClickTheButton());
  addintest::BoxCatcher boxes;
  addintest::AddinHost::SendFromForm("Lunch at \"noon\"?");
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"@SMS@ sent"});
  ASSERT_EQ(host_->app->FireReminder(host_->app->Store().AddAppointment("Dentist", "@SMS@ Ann Lee", "Dentist at 3")),
            mailclient::kOk);

  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 2u);
  EXPECT_NE(sends[0].find("to=%2B442079460000"), std::string::npos) << sends[0];
  EXPECT_NE(sends[0].find("text=Lunch%20at%20%22noon%22%3F"), std::string::npos) << sends[0];
  EXPECT_NE(sends[1].find("to=%2B111"), std::string::npos) << sends[1];
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Recipient, "[SMS:+442079460000]");
  EXPECT_EQ(messages[0].Message[0], "Lunch at \"noon\"?");
  EXPECT_EQ(messages[1].Recipient, "[SMS:+111]");
  EXPECT_EQ(messages[1].Message[0], "Dentist at 3");
  for (const auto& m : messages) {
    EXPECT_EQ(m.Sent, msSent);
    EXPECT_EQ(m.Folder, "Sent");
  }
  auto& sentItems = host_->app->Store().Folder(mailclient::kFolderSentMail).Records();
  ASSERT_EQ(sentItems.size(), 2u);
  EXPECT_EQ(sentItems[0]->Value("Subject"), "@SMS@ sent");
  EXPECT_EQ(sentItems[1]->Value("Subject"), "@SMS@ sent");

  ASSERT_EQ(host_->addin->Disconnect(comhost::kDisconnectHostShutdown), comhost::kOk);
  // One log: the add-in's lines (dots in their date) around the program's own.
  const std::string log = Log();
  EXPECT_EQ(addintest::AddinLogLines(log),
            (std::vector<std::string>{"Outlook interface started", "Outlook menu added", "Outlook form displayed",
                                      "@SMS@ sent", "Outlook reminder detected : Dentist",
                                      "Outlook interface stopped"}));
  const size_t formShown = log.find("]  Outlook form displayed");
  const size_t programRun = log.find("velmira SMST [SMS:+44(20)79460000] Lunch at \"noon\"?");
  const size_t sentLine = log.find("]  @SMS@ sent");
  ASSERT_NE(programRun, std::string::npos) << log;
  EXPECT_LT(formShown, programRun);
  EXPECT_LT(programRun, sentLine);
}

// A number written with the trunk prefix of its country, as on a business
// card: the gateway gets the number a caller from abroad dials, and the
// copy in Sent Items names the recipient as the reminder wrote it.
TEST_F(AddinEndToEndTest, ATrunkPrefixAfterTheCountryCodeIsNotDialled) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndClickTheButton());
  ASSERT_EQ(host_->app->FireReminder(
                host_->app->Store().AddAppointment("Call", "@SMS@ [SMS:+44 (0) 7700 900123] ", "Call Kate")),
            mailclient::kOk);
  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_NE(sends[0].find("to=%2B447700900123"), std::string::npos) << sends[0];
  auto& sentItems = host_->app->Store().Folder(mailclient::kFolderSentMail).Records();
  ASSERT_EQ(sentItems.size(), 1u);
  EXPECT_EQ(sentItems[0]->Value("Subject"), "@SMS@ sent");
  EXPECT_EQ(sentItems[0]->Value("To"), "[SMS:+44 (0) 7700 900123]");
}

// The program outlives the add-in's wait (a slow gateway): its message is
// still to go out, so the copy says pending, and the program sends it once.
TEST_F(AddinEndToEndTest, ASendThatOutlivesTheWaitIsFiledAsPendingAndGoesOutOnce) {
  config_->SetWaitTimeoutSeconds(1);
  testpeers::HttpReply held{200, "ID=4711"};
  held.gate = std::make_shared<std::atomic<bool>>(false);
  SetGatewayReply(held);
  ASSERT_NO_FATAL_FAILURE(ConnectAndClickTheButton());
  addintest::BoxCatcher boxes;
  addintest::AddinHost::SendFromForm("Dentist at 3");
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"@SMS@ pending"});
  EXPECT_NE(Log().find("]  @SMS@ pending"), std::string::npos) << Log();

  *held.gate = true;
  ASSERT_TRUE(WaitFor([&] {
    const auto messages = Messages();
    return messages.size() == 1 && messages[0].Sent == msSent;
  }));
  ASSERT_TRUE(WaitFor([] { return dorvane::ReapAbandonedPrograms() == 0; }));
  EXPECT_EQ(SendRequests().size(), 1u);
  // Closed, so that the library can go with this mail client.
  addintest::AddinHost::SendForm()->close();
  ASSERT_EQ(host_->addin->Disconnect(comhost::kDisconnectHostShutdown), comhost::kOk);
}

}  // namespace
