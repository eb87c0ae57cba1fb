#pragma once
// The setup wizard's screens without a widget: what each screen shows, when
// Next asks about the test credits, the choice lists, and what Finish
// writes.
#include <optional>
#include <string>
#include <vector>

#include "storage/records.h"
#include "ui/config/settings_logic.h"

namespace wizard {

inline constexpr int kScreens = 5;  // 0 to 4

// What one screen shows. Texts are message keys; the description is their
// texts joined.
struct ScreenView {
  std::string titleKey;
  std::vector<std::string> descriptionKeys;  // empty: no description
  bool intro = false;         // the introduction memo (screen 1)
  bool linkChoice = false;    // the three link radios (screen 2)
  bool modemChoice = false;   // modem and dial-up centre (screen 3, modem)
  bool gatewayChoice = false; // gateway and sender ID (screen 3, internet)
  bool portChoice = false;    // the phone's port (screen 3, direct link)
  bool backEnabled = true;
  bool nextEnabled = true;
  bool finishShown = false;
  bool cancelShown = true;
};
// centres: how many centres the link's screen can offer (dial-up centres
// for the modem, gateways for the internet). Without one the screen says so
// and what to do instead of offering an empty choice, and Next stays off:
// Finish would store a link that cannot send.
ScreenView ScreenFor(int screen, int linkType, size_t centres = 1);

// The seventeen keys of the introduction, in number order.
std::vector<std::string> IntroKeys();

// The internet gateways of the table in the wizard's order: the maker's
// first, then Infobip and Clickatell, then the user's own in the table's
// key order; only those the table holds.
std::vector<std::string> GatewayChoices(const std::vector<settings::ServiceInfo>& services);
// The sender-ID panel shows for the maker's gateway only.
bool SenderIdPanelShown(const std::string& gateway);
// The dial-up centres (UCP or TAP) in the table's key order.
std::vector<std::string> ProviderChoices(const std::vector<settings::ServiceInfo>& services);

// Next on screen 3 of a first start asks for the test credits of the maker's
// gateway until they were asked for in this run.
bool AsksForTestCredits(bool firstRun, int linkType, const std::string& gateway, int leavingScreen,
                        bool testCreditsRequested);

// The choices on the screens when Finish is pressed.
struct Choices {
  int linkType = ltInternet;
  std::string modem, provider;
  std::string accessNumber;
  bool accessNumberEdited = false;  // typed since the box was last filled
  std::string gateway, senderId;
  std::string phonePort;
};
// A dial-up centre whose access number Finish changes.
struct AccessNumberUpdate {
  std::string centre, accessId;
};
// Writes the link's fields into the configuration (texts cut to their
// widths); returns the centre's new access number when it was edited (an
// emptied number leaves the centre's record alone: no centre is dialled
// without one).
std::optional<AccessNumberUpdate> ApplyChoices(const Choices& choices, TSystemConfig& config);

// However the wizard ends (Finish, Cancel, Escape, its window closed), the
// configuration can send on its link: an internet or modem link without a
// centre it can use gets the one the Settings tab would show, and left-out
// ports and speed their defaults. services: the service table.
void CompleteLinkFields(TSystemConfig& config, const std::vector<settings::ServiceInfo>& services);

}  // namespace wizard
