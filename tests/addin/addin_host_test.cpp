// The whole road through the library, with the test binary standing in for
// the program: register, load by the registration entries, connect, start-up,
// click, send, Sent Items, reminders, disconnect, unload.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>

#include "tests/addin/addin_host_fixture.h"

namespace {

using addintest::AddinHost;

class AddinHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.SetProgramPath(addintest::FakeProgramPath());
    auto& store = host_.app->Store();
    store.AddContact("Doe, John", "+44 (20) 7946 0000");
    store.AddDistList("Friends");
    store.AddContact("No Mobile", "");
    store.AddContact("Ann Lee", "+111");
  }
  std::vector<std::string> LogLines() const { return addintest::AddinLogLines(home_.Read("SESSION.LOG")); }
  std::vector<std::shared_ptr<mailclient::ItemRecord>>& SentItems() {
    return host_.app->Store().Folder(mailclient::kFolderSentMail).Records();
  }

  testsupport::TempDir home_;
  addintest::ConfigHome config_;
  addintest::FakeProgram fake_{home_};
  AddinHost host_{config_};
};

TEST_F(AddinHostTest, FromRegistrationToUnloading) {
  host_.RegisterAndLoad();
  ASSERT_EQ(host_.addin->Connect(host_.app, comhost::kConnectStartup), comhost::kOk);
  EXPECT_EQ(host_.app->SinkCount(), 1);
  EXPECT_FALSE(host_.addin->CanUnloadNow());  // its object lives

  // Start-up places the button (its face handed over as a picture: the
  // user's clipboard keeps what it held); a click shows the form with the
  // contacts that have a mobile number.
  QGuiApplication::clipboard()->setText("the user's own");
  ASSERT_EQ(host_.app->FireStartup(), mailclient::kOk);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "the user's own");
  auto button = mailclient::FindControlByCaption(*host_.app->bars, "&SMS");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->SinkCount(), 1);
  ASSERT_EQ(button->Click(), mailclient::kOk);
  QWidget* form = AddinHost::SendForm();
  ASSERT_NE(form, nullptr);
  auto* recipients = form->findChild<QComboBox*>("cbRecipient");
  ASSERT_EQ(recipients->count(), 2);
  EXPECT_EQ(recipients->itemText(1).toStdString(), "Ann Lee @ +111");

  // Send: the program gets its arguments, the box and the copy say how it went.
  addintest::BoxCatcher boxes;
  AddinHost::SendFromForm("hello \"there\"");
  fake_.Behave("exit 255");
  AddinHost::SendFromForm("second");
  EXPECT_EQ(fake_.Runs(), (std::vector<std::vector<std::string>>{{"SMST", "[SMS:+44(20)79460000]", "hello \"there\""},
                                                                {"SMST", "[SMS:+44(20)79460000]", "second"}}));
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"@SMS@ sent", "@SMS@ failed"}));
  // Exit 3: sent, only the program's own filing failed; "failed" would invite a resend.
  fake_.Behave("exit 3");
  AddinHost::SendFromForm("third");
  EXPECT_EQ(boxes.texts.back(), "@SMS@ sent");
  ASSERT_EQ(SentItems().size(), 3u);
  EXPECT_EQ(SentItems()[2]->Value("Subject"), "@SMS@ sent");
  boxes.texts.pop_back();
  SentItems().pop_back();
  EXPECT_EQ(boxes.titles.at(0), "KZQ Outlook Interface for Velmira");
  ASSERT_EQ(SentItems().size(), 2u);
  const auto& copy = *SentItems()[0];
  EXPECT_EQ(copy.Value("MessageClass"), "IPM.Note");
  EXPECT_EQ(copy.Value("To"), "Doe, John");
  EXPECT_EQ(copy.Value("Subject"), "@SMS@ sent");
  EXPECT_EQ(copy.Value("Body"), "hello \"there\"");
  EXPECT_EQ(SentItems()[1]->Value("Subject"), "@SMS@ failed");

  // A reminder sends its body to the contact whose entry its location begins.
  fake_.Behave("exit 0");
  fake_.Forget();
  ASSERT_EQ(host_.app->FireReminder(host_.app->Store().AddAppointment("Dentist", "@SMS@ Ann", "Dentist at 3")),
            mailclient::kOk);
  EXPECT_EQ(fake_.Arguments(), (std::vector<std::string>{"SMST", "[SMS:+111]", "Dentist at 3"}));
  ASSERT_EQ(SentItems().size(), 3u);
  EXPECT_EQ(SentItems()[2]->Value("To"), "Ann Lee");  // the contact, as the form files it
  EXPECT_EQ(SentItems()[2]->Value("Subject"), "@SMS@ sent");
  EXPECT_EQ(boxes.texts.size(), 2u);  // a reminder shows no box

  // Disconnected, it hears nothing more; it may go once its form is closed.
  ASSERT_EQ(host_.addin->Disconnect(comhost::kDisconnectUserClosed), comhost::kOk);
  EXPECT_EQ(host_.app->SinkCount(), 0);
  EXPECT_EQ(button->SinkCount(), 0);
  EXPECT_FALSE(host_.addin->CanUnloadNow());
  form->findChild<QPushButton*>("bClose")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(AddinHost::SendForm(), nullptr);
  EXPECT_TRUE(host_.addin->Unload());

  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Outlook interface started", "Outlook menu added",
                                                  "Outlook form displayed", "@SMS@ sent", "@SMS@ failed", "@SMS@ sent",
                                                  "Outlook reminder detected : Dentist", "Outlook interface stopped"}));
}

TEST_F(AddinHostTest, FailuresOnTheWayAreLoggedAndFiledAsFailedAndATimedOutSendAsPending) {
  host_.RegisterAndLoad();
  ASSERT_EQ(host_.addin->Connect(host_.app, comhost::kConnectStartup), comhost::kOk);
  const std::string release = home_.File("release");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string body;
    bool logged;          // false: no program path, so no log line at all
    std::string logLine;  // after the detection line, "" for none
    std::string subject = "@SMS@ failed";
  } cases[] = {
      {"not installed", [&] { config_.SetProgramPath("/nonexistent/velmira"); }, "x", false, ""},
      {"empty text", [&] { config_.SetProgramPath(addintest::FakeProgramPath()); }, "", true,
       "Velmira can not send empty messages"},
      {"text names a .TXT file", [&] { home_.Write("note.TXT", "read instead"); }, home_.File("note.TXT"), true,
       "Velmira can not send a message that is the name of a file (the file would be sent instead)"},
      {"exit code 255", [&] { fake_.Behave("exit 255"); }, "x", true, ""},
      {"crash", [&] { fake_.Behave("crash"); }, "x", true, "Velmira ended by signal 11 : Call of "},
      {"time-out", [&] {
         fake_.Behave("await " + release);
         config_.SetWaitTimeoutSeconds(1);
       },
       // Still running, so its message is still to go out: pending, never failed.
       "x", true, "Velmira did not end within 1 second; it was left running to finish its work : Call of ",
       "@SMS@ pending"},
  };
  addintest::BoxCatcher boxes;
  size_t copies = 0;
  for (const auto& c : cases) {
    c.arrange();
    const size_t before = LogLines().size();
    ASSERT_EQ(host_.app->FireReminder(host_.app->Store().AddAppointment("Call", "@SMS@ [SMS:1]", c.body)),
              mailclient::kOk)
        << c.name;
    const auto lines = LogLines();
    if (!c.logged) {
      EXPECT_EQ(lines.size(), before) << c.name;
    } else {
      ASSERT_EQ(lines.size(), before + (c.logLine.empty() ? 1 : 2)) << c.name;
      EXPECT_EQ(lines[before], "Outlook reminder detected : Call") << c.name;
      if (!c.logLine.empty()) {
        EXPECT_EQ(lines[before + 1].rfind(c.logLine, 0), 0u) << c.name << ": " << lines[before + 1];
      }
    }
    ASSERT_EQ(SentItems().size(), ++copies) << c.name;
    EXPECT_EQ(SentItems().back()->Value("Subject"), c.subject) << c.name;
  }
  // Refusals before the start show their box (the first one too, though it could write no line).
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{
                             "SMS sending failed due to Velmira not properly installed",
                             "Velmira can not send empty messages",
                             "Velmira can not send a message that is the name of a file (the file would be sent instead)"}));
  // The timed-out program still runs: the library stays until it has ended.
  host_.addin->Disconnect(comhost::kDisconnectHostShutdown);
  EXPECT_FALSE(host_.addin->Unload());
  home_.Write("release", "");
  bool unloaded = false;
  for (int i = 0; i < 600 && !unloaded; ++i) {
    QTest::qWait(50);
    unloaded = host_.addin->Unload();
  }
  EXPECT_TRUE(unloaded);
}

}  // namespace
