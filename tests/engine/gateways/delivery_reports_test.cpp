// The maker's gateway's delivery reports: a report counts only for the exact
// message ID at the start of its line, and changes a Sent record to
// confirmed or failed with the report in its result text.
#include <gtest/gtest.h>

#include "common/language.h"
#include "engine/gateways/delivery_reports.h"
#include "tests/support/test_support.h"

namespace {

// Loads the language file from the source tree's data directory as the global Language for each
// test and clears the pointer afterwards, because the expected result texts are built from its
// messages through GetMsgText.
class DeliveryReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    language_.LoadLanguageFile(testsupport::SourceDir() + "/data/language.csv");
    language_.SetLanguage(1);
    Language = &language_;
  }
  void TearDown() override { Language = nullptr; }
  TLanguage language_;
};

TEST_F(DeliveryReportsTest, MergeTable) {
  // A confirmation appends a comma, the confirmed text and the time; a refusal appends the refused
  // text and time, then ", " and the report's text after its second colon with any trailing CR
  // dropped, so a line "77:2:expired" followed by CR LF adds "expired".
  const std::string confirmed = ", " + GetMsgText("msgConfirmed") + " @ 2026/12/17 10:00:00";
  const std::string refused = ", " + GetMsgText("m154") + " @ 2026/12/17 10:00:00, ";
  struct Case {
    const char* what;
    std::string receipt, page;
    int state;
    // The cases show that only the whole ID at the line's start counts ("177" and "78" leave 77
    // alone), that the field name is found in any letter case, and that a last line without a line
    // end still counts. With both reports the confirmation comes first and the failure wins. An
    // empty ID, or a receipt without the field, matches nothing, not even a line beginning ":1:".
    std::string folder, receiptAfter;
  } cases[] = {
      {"delivered", "ok MsgID=77", "77:1:\n", msConfirmed, "Sent", "ok MsgID=77" + confirmed},
      {"another ID that ends alike", "ok MsgID=77", "177:1:\n", msSent, "Sent", "ok MsgID=77"},
      {"refused with CR LF", "ok MsgID=77", "5:1:\n77:2:expired\r\n", msFailed, "Failed",
       "ok MsgID=77" + refused + "expired"},
      {"both", "ok MsgID=77", "77:1:\n77:2:late\n", msFailed, "Failed",
       "ok MsgID=77" + confirmed + refused + "late"},
      {"none for it", "ok MsgID=77", "78:1:\n", msSent, "Sent", "ok MsgID=77"},
      {"no final line end", "ok msgid=77", "77:2:gone", msFailed, "Failed", "ok msgid=77" + refused + "gone"},
      {"empty page", "ok MsgID=77", "", msSent, "Sent", "ok MsgID=77"},
      {"no ID in the result", "ok MsgID=", "77:1:\n:1:\n", msSent, "Sent", "ok MsgID="},
      {"no MsgID at all", "77", "77:1:\n", msSent, "Sent", "77"},
  };
  for (const Case& c : cases) {
    TMessageType record;
    record.Sent = msSent;
    record.Folder = "Sent";
    record.Receipt = c.receipt;
    const bool changed = MergeDeliveryReport(c.page, record, "2026/12/17 10:00:00");
    EXPECT_EQ(changed, c.state != msSent) << c.what;
    EXPECT_EQ(record.Sent, c.state) << c.what;
    EXPECT_EQ(record.Folder, c.folder) << c.what;
    EXPECT_EQ(record.Receipt, c.receiptAfter) << c.what;
  }
}

TEST_F(DeliveryReportsTest, ResultTextStaysWithinItsField) {
  TMessageType record;
  record.Sent = msSent;
  record.Receipt = std::string(240, 'x') + " MsgID=9";
  // A 248-character receipt plus a 100-character reason is longer than the field, so the merged
  // text is cut to exactly kReceiptSize.
  ASSERT_TRUE(MergeDeliveryReport("9:2:" + std::string(100, 'r') + "\n", record, "2026/12/17 10:00:00"));
  EXPECT_EQ(record.Receipt.size(), static_cast<size_t>(TMessageType::kReceiptSize));
}

}  // namespace
