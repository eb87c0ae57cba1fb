/*
 * Keeps the Settings tab's decisions as plain functions over service summaries and strings.
 * ReadServiceInfos turns the service table into ServiceInfo entries. CentreForLinkSwitch picks the
 * centre a link switch starts from, and CentreChoicesForLink builds that link's list; through
 * FallBack it replaces a centre the list cannot offer and records a log key. The remaining
 * functions derive row visibility, port and speed lists, the credits text and the order address.
 * StoreSettings copies the values into the configuration record. Names are compared without case
 * everywhere except RowsFor.
 */
#include "ui/config/settings_logic.h"

#include <algorithm>

#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "platform/core/ansi_codec.h"
#include "storage/databases.h"

namespace settings {

// The key serves as the name. Records that fail to read are left out, so the result can be shorter
// than the key list.
std::vector<ServiceInfo> ReadServiceInfos() {
  std::vector<ServiceInfo> infos;
  const std::vector<std::string> keys = DBReadKeys(fDB->DBPagerService);
  for (const std::string& key : keys) {
    TPagerService s;
    if (DBGetRecord(fDB->DBPagerService, key, s) != DBResult::Done) continue;
    infos.push_back({key, s.Protocol, s.Capability, s.Parameter4});
  }
  return infos;
}

bool IsDialUp(int protocol) { return protocol == spXIO || protocol == spUCP; }

int IndexOfText(const std::vector<std::string>& items, const std::string& text) {
  for (size_t i = 0; i < items.size(); ++i)
    if (SameText(items[i], text)) return static_cast<int>(i);
  return -1;
}

namespace {

void SortWithoutCase(std::vector<std::string>& names) {
  // The sort is stable, so names that are equal without case keep the key order they were read in.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return platform::AnsiCompareText(a, b) < 0;
  });
}

// The configured centre is no choice of the link: fallback takes its place.
void FallBack(CentreChoices& c, const std::string& fallback, const std::vector<ServiceInfo>& services,
              const std::string& configured) {
  // The fallback is always one of c.items or empty, so selected becomes its index or -1. No log
  // key is set when nothing was configured or when the fallback is the configured centre itself.
  c.selected = IndexOfText(c.items, fallback);
  c.central = fallback;
  if (configured.empty() || SameText(configured, fallback)) return;
  const bool recordExists = std::any_of(services.begin(), services.end(),
                                        [&](const ServiceInfo& s) { return SameText(s.name, configured); });
  c.replacedKey = recordExists ? "msgCentralNotOnLink" : "msgCentralReplaced";
}

}  // namespace

// E.g. on the internet link with dial-up centre D configured: D is not among the gateways, so
// selected is -1. The centre falls back to kMakersGateway when the table holds it, else to the
// first gateway in sorted order. D's record exists, so replacedKey becomes msgCentralNotOnLink.
CentreChoices CentreChoicesForLink(int linkType, const std::vector<ServiceInfo>& services,
                                   const std::string& configured,
                                   const std::vector<std::string>& currentItems) {
  CentreChoices c;
  c.central = configured;
  if (linkType == ltInternet) {
    // The gateways the table holds, the shipped ones and the user's own
    // alike: a name without a record would fail every send.
    for (const ServiceInfo& s : services)
      if (s.protocol == spInternet) c.items.push_back(s.name);
    SortWithoutCase(c.items);
    c.selected = IndexOfText(c.items, configured);
    if (c.selected < 0) {
      const bool makers = IndexOfText(c.items, kMakersGateway) >= 0;
      FallBack(c, makers ? kMakersGateway : c.items.empty() ? std::string() : c.items[0], services, configured);
    }
  } else if (linkType == ltModem) {
    for (const ServiceInfo& s : services)
      if (IsDialUp(s.protocol)) c.items.push_back(s.name);
    SortWithoutCase(c.items);
    c.selected = IndexOfText(c.items, configured);
    if (c.selected < 0) FallBack(c, c.items.empty() ? std::string() : c.items[0], services, configured);
  } else {
    // The direct link does not filter: the caller's items keep their order. With no items, nothing
    // is selected, the configured centre stays and no log key is set.
    c.items = currentItems;
    c.selected = IndexOfText(c.items, configured);
    if (c.selected < 0 && !c.items.empty()) FallBack(c, c.items[0], services, configured);
  }
  return c;
}

bool UsableOnLink(int linkType, const std::vector<ServiceInfo>& services, const std::string& name) {
  if (name.empty()) return false;
  // Only the first record with that name counts; link types other than internet and modem accept
  // any record.
  for (const ServiceInfo& s : services) {
    if (!SameText(s.name, name)) continue;
    if (linkType == ltInternet) return s.protocol == spInternet;
    if (linkType == ltModem) return IsDialUp(s.protocol);
    return true;
  }
  return false;
}

std::string CentreForLinkSwitch(int linkType, const std::vector<ServiceInfo>& services, const std::string& configured,
                                const std::string& earlierOnLink) {
  // E.g. switching to the modem link with an internet gateway configured and dial-up M remembered
  // for that link returns M. With nothing remembered, or with M gone or no longer dial-up, it
  // returns the gateway, which CentreChoicesForLink then replaces.
  if (UsableOnLink(linkType, services, configured) || !UsableOnLink(linkType, services, earlierOnLink))
    return configured;
  return earlierOnLink;
}

RowVisibility RowsFor(int linkType, bool centreOffersSenderId, const std::string& central) {
  RowVisibility v;
  v.modemRows = linkType == ltModem;
  v.centralRow = linkType != ltDirectLink;
  v.senderIdRow = linkType != ltDirectLink && centreOffersSenderId;
  // This comparison is exact, unlike the others here: the credits row needs the centre spelled
  // exactly as kMakersGateway.
  v.credits = linkType == ltInternet && central == kMakersGateway;
  return v;
}

bool PhoneChoicesEnabled(const std::string& mobilePort) { return !mobilePort.empty() && mobilePort != kNoDevice; }

const std::vector<std::string>& PhoneSpeeds() {
  static const std::vector<std::string> speeds = {"1200",  "2400",  "4800",  "9600",  "14400",
                                                  "19200", "28800", "38400", "57600", "115200"};
  return speeds;
}

const std::vector<std::string>& CharacterSetTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    for (int set = 0; set < kCharacterSetCount; ++set) all.push_back(CharacterSetListText(set));
    return all;
  }();
  return texts;
}

std::vector<std::string> PortChoices(const std::vector<std::string>& systemPorts) {
  std::vector<std::string> ports = {kNoDevice};
  // /dev/ttyS0 to /dev/ttyS7 are listed once, as "Direct to COM1" to "Direct to COM8".
  for (const std::string& port : systemPorts) {
    // Only a ten-character path made of /dev/ttyS and a single digit from 0 to 7 is dropped;
    // /dev/ttyS8 or /dev/ttyS10 stays in the list as a device path.
    const bool comPort = port.size() == 10 && port.rfind("/dev/ttyS", 0) == 0 && port[9] >= '0' && port[9] <= '7';
    if (!comPort) ports.push_back(port);
  }
  for (int n = 1; n <= 8; ++n) ports.push_back("Direct to COM" + std::to_string(n));
  return ports;
}

std::string CreditsLabelText(const std::string& format, int credits) {
  const size_t at = format.find("%s");
  if (at == std::string::npos) return format;
  // E.g. the format "%s credits left" with 25 gives "25 credits left"; a format without %s comes
  // back unchanged.
  return format.substr(0, at) + std::to_string(credits) + format.substr(at + 2);
}

bool ShouldReadCredits(bool creditsRead, bool creditsShown, bool sending) {
  return !creditsRead && creditsShown && !sending;
}

std::string CreditOrderUrl(const std::string& webHost, const std::string& accountKey, bool https) {
  return std::string(https ? "https://" : "http://") + webHost + "/cgi-bin/ordersms.pl?ID=" +
         accountKey;
}

std::string Cut(const std::string& text, size_t n) { return text.substr(0, std::min(n, text.size())); }

void StoreSettings(const SettingsValues& values, TSystemConfig& config) {
  // The ID is always the fixed configuration key. Numbers are copied as given, and texts are cut
  // by Cut, which returns the whole text when it is shorter than n.
  config.ID = kSystemConfigKey;
  config.Language = values.language;
  config.LinkType = values.linkType;
  config.Skin = Cut(values.skin, TSystemConfig::kSkinSize);
  config.SenderID = Cut(values.senderId, TSystemConfig::kSenderIDSize);
  config.SMSCentral = Cut(values.central, TSystemConfig::kCentralSize);
  config.CommPort = Cut(values.commPort, TSystemConfig::kPortSize);
  config.MobilePort = Cut(values.mobilePort, TSystemConfig::kPortSize);
  config.CharacterSet = values.characterSet;
  config.MobilePhoneSpeed = Cut(values.speed, TSystemConfig::kSpeedSize);
  config.DialPrefix = Cut(values.dialPrefix, TSystemConfig::kDialPrefixSize);
}

}  // namespace settings
