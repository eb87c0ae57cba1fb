// The reminder trigger: which reminders send, to whom, and what they leave
// in Sent Items and in the log.
#include <gtest/gtest.h>

#include "addin/host/memory_model.h"
#include "addin/recipient_list.h"
#include "addin/reminder_trigger.h"
#include "tests/addin/addin_fixture.h"

namespace {

// An in-memory mail store with five contact entries: three have a mobile number, one has none, and
// a distribution list sits among them. "Ann Lee" is added before "Ann Lee Jr", so a lookup by the
// start "Ann Lee" meets it first.
class ReminderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& store = app_->Store();
    store.AddContact("Doe, John", "+44 (20) 7946 0000");
    store.AddContact("Ann Lee", "+111");
    store.AddContact("No Mobile", "");
    store.AddDistList("Friends");
    store.AddContact("Ann Lee Jr", "+222");
  }
  // Reads the store afresh on each call, so it reflects whatever SetUp and the test have added.
  std::vector<dorvane::RecipientEntry> Recipients() { return dorvane::ReadRecipients(*app_); }
  // Wraps the record in an item, with a null first argument, and passes the recipient list as a
  // callback rather than as a value.
  mailclient::Result Fire(const std::shared_ptr<mailclient::ItemRecord>& record) {
    auto item = mailclient::MakeItem(nullptr, record);
    return dorvane::HandleReminder(*item, handOver_, [this] { return Recipients(); });
  }

  std::shared_ptr<mailclient::MemoryApplication> app_ = std::make_shared<mailclient::MemoryApplication>();
  // Records sends, Sent Items copies, log lines and message boxes instead of starting the program.
  // sendResult, failCopies and duringSend steer what it answers.
  addintest::RecordingHandOver handOver_;
};

// Entries without a number and distribution lists are left out, and the store's order is kept.
// Display joins name and number with " @ ".
TEST_F(ReminderTest, TheRecipientListHoldsContactsWithAMobileNumberOnly) {
  const auto entries = Recipients();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Display(), "Doe, John @ +44 (20) 7946 0000");
  EXPECT_EQ(entries[0].number, "+44 (20) 7946 0000");
  EXPECT_EQ(entries[1].Display(), "Ann Lee @ +111");
  EXPECT_EQ(entries[2].Display(), "Ann Lee Jr @ +222");
}

// The "@SMS@" marker matches in any letter case. The text after it is looked up among the entries'
// display texts in their order. The recipient is a [SMS:number] only when the first entry that
// contains the text also begins with it; otherwise the text goes as given. "Lee" first appears
// inside "Ann Lee @ +111", so "Lee" itself is sent. The recipient keeps its blanks (" Mary Major
// "), while the copy's To is trimmed.
TEST_F(ReminderTest, LocationDecidesWhetherAndToWhomTheBodyIsSent) {
  struct Case {
    const char* name;
    std::string location;
    std::string recipient;  // "": nothing is sent
    std::string copyTo;  // the contact's name as the send form files it, else the text
    std::string extraLog;  // a line beyond the detection line, "" for none
  } cases[] = {
      {"a contact's entry start, marker in lower case", "@sms@ Doe, J", "[SMS:+44 (20) 7946 0000]", "Doe, John", ""},
      {"the first entry containing it begins with it", "@SMS@ Ann Lee", "[SMS:+111]", "Ann Lee", ""},
      {"the first entry containing it does not begin with it", "@SMS@ Lee", "Lee", "Lee", ""},
      {"no entry contains it: the text itself", "@SMS@ [SMS:+4455]", "[SMS:+4455]", "[SMS:+4455]", ""},
      {"an address-book name", "@SMS@  Mary Major ", " Mary Major ", "Mary Major", ""},
      {"letter case counts in the entries", "@SMS@ ann lee", "ann lee", "ann lee", ""},
      {"another location", "Room 4", "", "", ""},
      {"shorter than the marker", "@SMS", "", "", ""},
      {"no location", "", "", "", ""},
      {"nothing after the marker", "@SMS@", "", "", "Outlook reminder without a recipient after @SMS@ : Call"},
      {"only blanks after the marker", "@SMS@    ", "", "", "Outlook reminder without a recipient after @SMS@ : Call"},
      {"a whole contact list", "@SMS@ >friends", "", "", "Outlook reminder to a contact list refused : Call"},
  };
  for (const auto& c : cases) {
    // Reset for each case. Every case also adds a new appointment to the shared store.
    handOver_ = {};
    auto record = app_->Store().AddAppointment("Call", c.location, "Call me\r\nback");
    EXPECT_EQ(Fire(record), mailclient::kOk) << c.name;
    ASSERT_FALSE(handOver_.logs.empty()) << c.name;
    EXPECT_EQ(handOver_.logs[0], "Outlook reminder detected : Call") << c.name;
    if (c.recipient.empty()) {
      EXPECT_TRUE(handOver_.sends.empty()) << c.name;
      EXPECT_TRUE(handOver_.copies.empty()) << c.name;
      // When nothing is sent, there is the detection line alone or exactly one explaining line
      // after it.
      EXPECT_EQ(handOver_.logs.size(), c.extraLog.empty() ? 1u : 2u) << c.name;
      if (!c.extraLog.empty() && handOver_.logs.size() == 2) {
        EXPECT_EQ(handOver_.logs[1], c.extraLog) << c.name;
      }
      continue;
    }
    ASSERT_EQ(handOver_.sends.size(), 1u) << c.name;
    EXPECT_EQ(handOver_.sends[0].recipient, c.recipient) << c.name;
    EXPECT_EQ(handOver_.sends[0].message, "Call me\r\nback") << c.name;
    EXPECT_FALSE(handOver_.sends[0].flash) << c.name;
    ASSERT_EQ(handOver_.copies.size(), 1u) << c.name;
    EXPECT_EQ(handOver_.copies[0].to, c.copyTo) << c.name;
    EXPECT_EQ(handOver_.copies[0].subject, "@SMS@ sent") << c.name;
    EXPECT_EQ(handOver_.copies[0].body, "Call me\r\nback") << c.name;
    // A reminder's send shows no message box and adds no log line beyond the detection line.
    EXPECT_EQ(handOver_.logs.size(), 1u) << c.name;  // no box, no further line
    EXPECT_TRUE(handOver_.boxes.empty()) << c.name;
  }
}

// A failed send with result 255, or one refused before the start with -1, files its copy as "@SMS@
// failed" and adds no log line. A copy the store refuses is logged with the store's reason. A
// task's reminder is logged as not supported and files no copy.
TEST_F(ReminderTest, FailuresOfTheSendOfTheCopyAndOfTheItem) {
  struct Case {
    const char* name;
    int sendResult;
    bool failCopies;
    bool task;  // a task has no Location
    std::string subject;  // of the copy; "" for none
    std::vector<std::string> logs;
  } cases[] = {
      {"the program fails", 255, false, false, "@SMS@ failed", {"Outlook reminder detected : Call"}},
      {"refused before the start", -1, false, false, "@SMS@ failed", {"Outlook reminder detected : Call"}},
      {"the copy cannot be filed", 0, true, false, "",
       {"Outlook reminder detected : Call", "Sent Items copy failed : the store refused the item"}},
      {"a task's reminder", 0, false, true, "",
       {"Outlook reminder detected : Call", "Outlook reminder not supported : Call"}},
  };
  for (const auto& c : cases) {
    handOver_ = {};
    handOver_.sendResult = c.sendResult;
    handOver_.failCopies = c.failCopies;
    // A task has no Location, so only the appointment path can find the marker.
    auto record = c.task ? app_->Store().AddTask("Call", "body") : app_->Store().AddAppointment("Call", "@SMS@ Ann", "body");
    EXPECT_EQ(Fire(record), mailclient::kOk) << c.name;
    EXPECT_EQ(handOver_.logs, c.logs) << c.name;
    if (c.subject.empty()) {
      EXPECT_TRUE(handOver_.copies.empty()) << c.name;
    } else {
      ASSERT_EQ(handOver_.copies.size(), 1u) << c.name;
      EXPECT_EQ(handOver_.copies[0].subject, c.subject) << c.name;
    }
  }
}

// An item whose every property fails: only the log line's failure reaches the mail client.
class BrokenItem : public mailclient::Item {
 public:
  // Every accessor throws, so nothing about the item can be read or saved.
  std::string Get(const std::string&) const override { throw mailclient::ObjectModelError("gone"); }
  void Set(const std::string&, const std::string&) override { throw mailclient::ObjectModelError("gone"); }
  std::string DefaultValue() const override { throw mailclient::ObjectModelError("gone"); }
  void Save() override { throw mailclient::ObjectModelError("gone"); }
};

// The only case in this file where HandleReminder returns kFailed: even the log line about the
// failure throws, and no send is attempted.
TEST_F(ReminderTest, AnErrorWhileLoggingTheFailureGoesBackToTheMailClient) {
  BrokenItem item;
  EXPECT_EQ(dorvane::HandleReminder(item, handOver_, [this] { return Recipients(); }), mailclient::kFailed);
  EXPECT_TRUE(handOver_.sends.empty());
}

}  // namespace
