// The "&SMS" button: where it goes in the explorer's bars, how it is set
// up, and that every bar tree it cannot go into leaves no trace.
#include <gtest/gtest.h>

#include "addin/button_face.h"
#include "addin/host/memory_model.h"
#include "addin/toolbar_button.h"
#include "tests/addin/addin_fixture.h"

namespace {

using mailclient::kControlButton;
using mailclient::kControlPopup;
using mailclient::MemoryBar;
using mailclient::MemoryBars;
using mailclient::MemoryControl;

// A bar tree: "Standard" (or another name) holding, when popupIds is given,
// a popup with the id popupId and controls of those ids.
std::shared_ptr<MemoryBars> Bars(const std::string& barName, int popupId, int popupType,
                                 const std::vector<int>& popupIds) {
  // The tree always has exactly one bar. On that bar a "&Print" button (id 2521) comes before the
  // popup, so the popup is never the bar's first control.
  auto bars = std::make_shared<MemoryBars>();
  auto bar = std::make_shared<MemoryBar>(barName);
  bar->Controls()->List().push_back(std::make_shared<MemoryControl>(2521, kControlButton, "&Print"));
  auto popup = std::make_shared<MemoryControl>(popupId, popupType, "Ne&w");
  for (int id : popupIds)
    if (popup->Children()) popup->Children()->List().push_back(std::make_shared<MemoryControl>(id, kControlButton));
  bar->Controls()->List().push_back(popup);
  bars->bars.push_back(bar);
  return bars;
}

// position is 1-based in the popup's child list, counted after insertion. For example, with
// children {1, 1757, 2} the button goes right after 1757, at index 2, so position is 3. With
// {1757, 2} it is index 1, so position is 2.
TEST(ToolbarButtonTest, PlacedAfterControl1757OfTheNewPopupOrNowhere) {
  struct Case {
    const char* name;
    std::shared_ptr<MemoryBars> bars;  // null: no explorer window
    int position;                      // of the button in the popup; 0: no button
  } cases[] = {
      {"the usual bars", mailclient::StandardCommandBars(), 5},
      {"1757 in the middle", Bars("Standard", 1874, kControlPopup, {1, 1757, 2}), 3},
      {"1757 first", Bars("Standard", 1874, kControlPopup, {1757, 2}), 2},
      {"no explorer", nullptr, 0},
      {"no Standard bar", Bars("Advanced", 1874, kControlPopup, {1757}), 0},
      {"no control 1874", Bars("Standard", 1875, kControlPopup, {1757}), 0},
      {"1874 is no popup", Bars("Standard", 1874, kControlButton, {}), 0},
      {"no 1757 in the popup", Bars("Standard", 1874, kControlPopup, {1, 2}), 0},
      {"empty popup", Bars("Standard", 1874, kControlPopup, {}), 0},
  };
  // One face is built before the loop and passed to every case.
  const auto face = dorvane::ToFacePicture(dorvane::ButtonFaceImage());
  for (const auto& c : cases) {
    // Each case gets a new application, so a button placed in one case cannot satisfy a later one.
    auto app = std::make_shared<mailclient::MemoryApplication>();
    app->bars = c.bars;
    addintest::RecordingHandOver handOver;
    auto button = dorvane::AddSMSMenuButton(*app, face, handOver);
    // The "no trace" cases: no button is returned, nothing is logged, and no "&SMS" control is
    // left anywhere in the tree. The tree search is skipped when there are no bars.
    if (c.position == 0) {
      EXPECT_EQ(button, nullptr) << c.name;
      EXPECT_TRUE(handOver.logs.empty()) << c.name;
      if (c.bars) {
        EXPECT_EQ(mailclient::FindControlByCaption(*c.bars, "&SMS"), nullptr) << c.name;
      }
      continue;
    }
    ASSERT_NE(button, nullptr) << c.name;
    auto placed = mailclient::FindControlByCaption(*c.bars, "&SMS");
    // The control found by caption must be the very object returned, not just one with the same
    // caption.
    ASSERT_EQ(placed, button) << c.name;
    std::shared_ptr<MemoryControl> popup;
    // The popup is looked up by id on the first bar only, which is the only bar Bars() builds.
    for (const auto& control : c.bars->bars[0]->Controls()->List())
      if (control->Id() == 1874) popup = control;
    ASSERT_NE(popup, nullptr);
    // position - 1 turns the 1-based position into an index. at() throws if the popup has fewer
    // children than that.
    EXPECT_EQ(popup->Children()->List().at(c.position - 1), placed) << c.name;
    EXPECT_TRUE(c.bars->bars[0]->Visible()) << c.name;
    // These checks cover the button's setup: temporary, icon and caption, tooltip, shown and
    // enabled, and a 32×32 picture with one ARGB value per pixel (1024 values).
    EXPECT_TRUE(placed->temporary);
    EXPECT_EQ(placed->Style(), mailclient::kButtonIconAndCaption);
    EXPECT_EQ(placed->Tooltip(), "Send SMS");
    EXPECT_TRUE(placed->Visible());
    EXPECT_TRUE(placed->Enabled());
    EXPECT_EQ(placed->Picture().width, 32);
    EXPECT_EQ(placed->Picture().height, 32);
    EXPECT_EQ(placed->Picture().argb.size(), 32u * 32u);
    // The handover must have logged exactly one line, once per successful placement.
    EXPECT_EQ(handOver.logs, std::vector<std::string>{"Outlook menu added"}) << c.name;
  }
}

}  // namespace
