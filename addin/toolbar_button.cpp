/*
 * Places the SMS button in the explorer's command bar by walking its controls with one-based
 * indexes. Any exception ends the placing, and the function returns whatever button had been
 * created by then.
 */
#include "addin/toolbar_button.h"

#include <exception>

namespace dorvane {

std::shared_ptr<mailclient::CommandBarControl> AddSMSMenuButton(mailclient::Application& application,
                                                                const mailclient::FacePicture& face,
                                                                HandOver& handOver) {
  std::shared_ptr<mailclient::CommandBarControl> button;
  try {
    auto bar = application.ActiveExplorer()->GetCommandBars()->Item("Standard");
    // A missing bar or popup ends the placing before anything is changed or logged.
    if (!bar) return nullptr;
    bar->SetVisible(true);
    auto controls = bar->GetControls();
    std::shared_ptr<mailclient::CommandBarControl> popup;
    // The scan stops at the first control whose Id matches.
    for (int i = 1; i <= controls->Count() && !popup; ++i) {
      auto control = controls->At(i);
      if (control->Id() == kNewPopupId) popup = control;
    }
    if (!popup) return nullptr;
    auto items = popup->GetControls();
    const int count = items->Count();
    int position = 1;
    while (position <= count && items->At(position)->Id() != kPlaceAfterId) ++position;
    button = items->Add(mailclient::kControlButton, position + 1, /*temporary=*/true);
    if (!button) return nullptr;
    button->SetStyle(mailclient::kButtonIconAndCaption);
    button->SetFaceId(0);
    button->SetPicture(face);
    button->SetCaption("&SMS");
    button->SetTooltip("Send SMS");
    button->SetVisible(true);
    button->SetEnabled(true);
    // Logged only after every property has been set, so a button that fails half-way leaves no
    // line.
    handOver.WriteSessionLog("Outlook menu added", false);
  } catch (const std::exception&) {
    // No button, no line, no message.
  }
  return button;
}

}  // namespace dorvane
