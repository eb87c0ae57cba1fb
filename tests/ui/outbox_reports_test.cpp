// What an interactive run shows of the Outbox pass: a failed send beeps and
// shows its result text in an error box titled with the failure text; state
// changes reach the message list only when one is set.
#include <gtest/gtest.h>

#include "common/language.h"
#include "platform/ui_services.h"
#include "ui/outbox_reports.h"

namespace {

struct ListSpy : MsgChangeObserver {
  std::vector<std::string> rows;
  void ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                           const std::string& receipt) override {
    rows.push_back(id + "|" + std::to_string(state) + "|" + folder + "|" + receipt);
  }
};

TEST(OutboxReports, FailureBeepsAndShowsTheResultTextInAnErrorBox) {
  platform::RecordingUiServices ui;
  platform::SetUiServices(&ui);
  OutboxReports reports;
  reports.ShowSendFailure("20260101120000000", "refused by the gateway");
  platform::SetUiServices(nullptr);
  ASSERT_EQ(ui.calls.size(), 2u);
  EXPECT_EQ(ui.calls[0].kind, "beep");
  EXPECT_EQ(ui.calls[1].kind, "box");
  EXPECT_EQ(ui.calls[1].caption, GetMsgText("m154"));
  EXPECT_EQ(ui.calls[1].text, "refused by the gateway");
  EXPECT_NE(ui.calls[1].flags & platform::kBoxIconError, 0u);
}

TEST(OutboxReports, StateChangesGoToTheMessageListWhenThereIsOne) {
  OutboxReports reports;
  reports.ShowMsgChangeInList("1", 2, "Sent", "ok");  // no list yet: nothing happens
  ListSpy list;
  reports.SetMessageList(&list);
  reports.ShowMsgChangeInList("2", 3, "Failed", "why");
  EXPECT_EQ(list.rows, std::vector<std::string>{"2|3|Failed|why"});
}

}  // namespace
