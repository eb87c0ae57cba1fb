// The host program itself: registering the library as the registration tool
// does, and a scripted run of the mail client that loads it by its
// registration, fires the mailbox's reminders and files the copies in the
// mailbox file.
#include <gtest/gtest.h>

#include "addin/host/mailbox_file.h"
#include "tests/addin/addin_host_fixture.h"

namespace {

// Path of the host binary, given to the test as a compile-time macro.
std::string HostProgram() { return VELMIRA_ADDIN_HOST_PATH; }

// Registers the library, checks the listing, runs the mail client on a sample mailbox with its
// reminders fired, then checks the program's runs, the saved mailbox and the log before
// unregistering.
TEST(HostProgramTest, RegistersLoadsAndRunsTheMailboxsReminders) {
  testsupport::TempDir home;
  addintest::ConfigHome config;
  addintest::FakeProgram fake(home);
  std::string out;
  // "--list" prints each registered add-in as name, description, load behaviour and library path,
  // separated by tabs.
  ASSERT_EQ(testsupport::RunProgram({HostProgram(), "--register", addintest::LibraryPath()}, "", &out), 0) << out;
  ASSERT_EQ(testsupport::RunProgram({HostProgram(), "--list"}, "", &out), 0);
  EXPECT_EQ(out, "Dorvane.Connect\tKZQ Outlook Interface for Velmira\tLoadBehavior=3\t" + addintest::LibraryPath() +
                     "\n");
  config.SetProgramPath(addintest::FakeProgramPath());

  home.Write("mailbox.ini", mailhost::SampleMailbox());
  // The run fires the mailbox's reminders and then quits; the Sent copy is written back into
  // mailbox.ini, which is loaded again below.
  ASSERT_EQ(testsupport::RunProgram({HostProgram(), "--mailbox", home.File("mailbox.ini"), "--fire-reminders",
                                     "--answer-boxes", "--quit"},
                                    "", &out),
            0)
      << out;
  // Of the three reminders only Dentist reaches the program; the log below shows Team meeting
  // detected without a send and Pay the bill reported as not supported.
  EXPECT_EQ(fake.Runs(), (std::vector<std::vector<std::string>>{{"SMST", "[SMS:+15550100]", "Dentist at 3 pm"}}));
  mailclient::MemoryStore store;
  ASSERT_TRUE(mailhost::LoadMailbox(home.File("mailbox.ini"), store));
  const auto& sent = store.Folder(mailclient::kFolderSentMail).Records();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->Value("Subject"), "@SMS@ sent");
  EXPECT_EQ(sent[0]->Value("To"), "Lee, Ann");  // as the send form files this contact
  EXPECT_EQ(sent[0]->Value("Body"), "Dentist at 3 pm");
  // Saving the Sent copy must keep the items already in the mailbox: the sample has four contacts.
  EXPECT_EQ(store.Folder(mailclient::kFolderContacts).Records().size(), 4u);  // the mailbox kept its items
  EXPECT_EQ(addintest::AddinLogLines(home.Read("SESSION.LOG")),
            (std::vector<std::string>{"Outlook interface started", "Outlook menu added",
                                      "Outlook reminder detected : Dentist", "Outlook reminder detected : Team meeting",
                                      "Outlook reminder detected : Pay the bill",
                                      "Outlook reminder not supported : Pay the bill", "Outlook interface stopped"}));

  // After unregistering, the listing is empty.
  ASSERT_EQ(testsupport::RunProgram({HostProgram(), "--unregister", addintest::LibraryPath()}, "", &out), 0) << out;
  ASSERT_EQ(testsupport::RunProgram({HostProgram(), "--list"}, "", &out), 0);
  EXPECT_EQ(out, "");
}

TEST(HostProgramTest, QuitEndsTheMailClientWhileTheSendFormIsOpen) {
  testsupport::TempDir home;
  addintest::ConfigHome config;
  std::string out;
  ASSERT_EQ(testsupport::RunProgram({HostProgram(), "--register", addintest::LibraryPath()}, "", &out), 0) << out;
  config.SetProgramPath(addintest::FakeProgramPath());
  home.Write("mailbox.ini", mailhost::SampleMailbox());
  // The button opens the form; File > Quit must end the host all the same.
  EXPECT_EQ(testsupport::RunProgram({HostProgram(), "--mailbox", home.File("mailbox.ini"), "--click", "--quit"}, "",
                                    &out, 30000),
            0)
      << out;
  // No sent line: the form was shown but nothing was sent before Quit ended the host.
  EXPECT_EQ(addintest::AddinLogLines(home.Read("SESSION.LOG")),
            (std::vector<std::string>{"Outlook interface started", "Outlook menu added", "Outlook form displayed",
                                      "Outlook interface stopped"}));
}

// A save followed by a load must keep line breaks, backslashes, quotes and leading or trailing
// blanks in values unchanged.
TEST(MailboxFileTest, ItemsReadBackWithTheirLineBreaksAndBlanks) {
  testsupport::TempDir dir(false);
  mailclient::MemoryStore store;
  store.AddContact("Doe, John", "+1");
  store.AddAppointment("Call", "@SMS@ Ann", "two\r\nlines \\ and a backslash");
  store.AddItem(mailclient::kFolderSentMail, {{"MessageClass", "IPM.Note"}, {"To", " Ann "}, {"Subject", "\"q\""}});
  ASSERT_TRUE(mailhost::SaveMailbox(dir.File("m.ini"), store));
  mailclient::MemoryStore back;
  ASSERT_TRUE(mailhost::LoadMailbox(dir.File("m.ini"), back));
  EXPECT_EQ(back.Folder(mailclient::kFolderCalendar).Records().at(0)->Value("Body"), "two\r\nlines \\ and a backslash");
  EXPECT_EQ(back.Folder(mailclient::kFolderSentMail).Records().at(0)->Value("To"), " Ann ");
  EXPECT_EQ(back.Folder(mailclient::kFolderSentMail).Records().at(0)->Value("Subject"), "\"q\"");
  EXPECT_EQ(back.Folder(mailclient::kFolderContacts).Records().at(0)->Value("FileAs"), "Doe, John");
}

}  // namespace
