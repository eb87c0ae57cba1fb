/*
 * Decides, without any widgets, what each wizard screen shows and what Finish writes. ScreenFor
 * turns a screen number, link type and centre count into a ScreenView of message keys and flags.
 * The list helpers build the gateway and dial-up choices from the service table. ApplyChoices
 * copies the screen choices into TSystemConfig and returns an edited access number separately.
 * CompleteLinkFields then repairs the configuration and gives internet and modem links a centre.
 */
#include "ui/wizard/wizard_logic.h"

#include "common/text_helpers.h"
#include "engine/system_config.h"
#include "platform/core/text_lines.h"

namespace wizard {

// Each case sets only what differs from ScreenView's defaults (Back and Next on, Cancel shown,
// Finish hidden). Any screen number other than 0 to 3 falls to the done screen.
ScreenView ScreenFor(int screen, int linkType, size_t centres) {
  ScreenView v;
  switch (screen) {
    case 0:
      v.titleKey = "msgQuickSetup";
      v.descriptionKeys = {"msgQuickSetupScreen0a", "msgQuickSetupScreen0b"};
      v.backEnabled = false;
      break;
    case 1:
      v.titleKey = "msgGeneral";
      v.intro = true;
      break;
    case 2:
      v.titleKey = "msgSMSC";
      v.descriptionKeys = {"msgQuickSetupScreen1"};
      v.linkChoice = true;
      break;
    case 3:
      if (linkType == ltModem) {
        v.titleKey = "msgSMSCModem";
        v.descriptionKeys = {"msgQuickSetupScreen2aa", "msgQuickSetupScreen2ab"};
        v.modemChoice = true;
      } else if (linkType == ltDirectLink) {
        v.titleKey = "msgDirectLinkToMobilePhone";
        v.descriptionKeys = {"msgQuickSetupScreen2c"};
        v.portChoice = true;
      } else {
        v.titleKey = "msgSMSCInternet";
        v.descriptionKeys = {"msgQuickSetupScreen2ba", "msgQuickSetupScreen2bb"};
        v.gatewayChoice = true;
      }
      // The direct link is never checked for centres. Example: modem with centres 0 keeps the
      // modem title, shows only the no-dial-up-centre text, hides the choice and turns Next off,
      // but leaves Back on so another link can be picked.
      if (centres == 0 && (linkType == ltModem || linkType == ltInternet)) {
        v.descriptionKeys = {linkType == ltModem ? "msgQuickSetupNoDialUpCentre" : "msgQuickSetupNoGateway"};
        v.modemChoice = v.gatewayChoice = false;
        v.nextEnabled = false;
      }
      break;
    default:
      v.titleKey = "msgDone";
      v.descriptionKeys = {"msgQuickSetupScreen3"};
      v.finishShown = true;
      v.nextEnabled = false;
      v.cancelShown = false;
      break;
  }
  return v;
}

std::vector<std::string> IntroKeys() {
  // Named one by one, so the check of the shipped language file sees each.
  return {"msgWhatIsSMS1", "msgWhatIsSMS2", "msgWhatIsSMS3", "msgWhatIsSMS4", "msgWhatIsSMS5", "msgWhatIsSMS6", "msgWhatIsSMS7", "msgWhatIsSMS8", "msgWhatIsSMS9", "msgWhatIsSMS10", "msgWhatIsSMS11", "msgWhatIsSMS12", "msgWhatIsSMS13", "msgWhatIsSMS14", "msgWhatIsSMS15", "msgWhatIsSMS16", "msgWhatIsSMS17"};
}

std::vector<std::string> GatewayChoices(const std::vector<settings::ServiceInfo>& services) {
  std::vector<std::string> names;
  // The shipped names are matched case-insensitively but added as the table spells them. Example:
  // internet entries "clickatell" and "MyGate" give {"clickatell", "MyGate"}.
  for (const std::string& shipped : {settings::kMakersGateway, settings::kInfobip, settings::kClickatell})
    for (const settings::ServiceInfo& s : services)
      if (s.protocol == spInternet && SameText(s.name, shipped)) names.push_back(s.name);
  // Names already taken by the first pass are skipped, so a shipped gateway is not listed twice.
  for (const settings::ServiceInfo& s : services)
    if (s.protocol == spInternet && settings::IndexOfText(names, s.name) < 0) names.push_back(s.name);
  return names;
}

bool SenderIdPanelShown(const std::string& gateway) { return SameText(gateway, settings::kMakersGateway); }

std::vector<std::string> ProviderChoices(const std::vector<settings::ServiceInfo>& services) {
  std::vector<std::string> names;
  for (const settings::ServiceInfo& s : services)
    if (settings::IsDialUp(s.protocol)) names.push_back(s.name);
  return names;
}

bool AsksForTestCredits(bool firstRun, int linkType, const std::string& gateway, int leavingScreen,
                        bool testCreditsRequested) {
  // All five conditions must hold, so once testCreditsRequested is set, later Next presses in the
  // run do not ask again.
  return firstRun && linkType == ltInternet && SameText(gateway, settings::kMakersGateway) && leavingScreen == 3 &&
         !testCreditsRequested;
}

std::optional<AccessNumberUpdate> ApplyChoices(const Choices& c, TSystemConfig& config) {
  using settings::Cut;
  std::optional<AccessNumberUpdate> update;
  switch (c.linkType) {
    case ltModem:
      config.LinkType = ltModem;
      config.CommPort = Cut(c.modem, TSystemConfig::kPortSize);
      config.SMSCentral = Cut(c.provider, TSystemConfig::kCentralSize);
      // The check uses the trimmed number, but the update stores the untrimmed text cut to its
      // width.
      if (c.accessNumberEdited && !c.provider.empty() && !platform::TrimBlanks(c.accessNumber).empty())
        update = AccessNumberUpdate{c.provider, Cut(c.accessNumber, TPagerService::kAccessSize)};
      break;
    case ltDirectLink:
      config.LinkType = ltDirectLink;
      config.MobilePort = Cut(c.phonePort, TSystemConfig::kPortSize);
      break;
    default:
      config.LinkType = ltInternet;
      // Only the internet branch clears CommPort; the direct link leaves CommPort and SMSCentral
      // as they were.
      config.CommPort = settings::kNoDevice;
      config.SMSCentral = Cut(c.gateway, TSystemConfig::kCentralSize);
      config.SenderID = Cut(c.senderId, TSystemConfig::kSenderIDSize);
      break;
  }
  return update;
}

void CompleteLinkFields(TSystemConfig& config, const std::vector<settings::ServiceInfo>& services) {
  // The repair runs first, so the centre lookup sees the repaired LinkType; a direct link keeps
  // whatever SMSCentral it holds.
  RepairSystemConfig(config, 0);
  if (config.LinkType == ltInternet || config.LinkType == ltModem)
    config.SMSCentral = settings::CentreChoicesForLink(config.LinkType, services, config.SMSCentral, {}).central;
}

}  // namespace wizard
