#include "ui/config/settings_logic.h"

#include <algorithm>

#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "platform/core/ansi_codec.h"
#include "storage/databases.h"

namespace settings {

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

CentreChoices CentreChoicesForLink(int linkType, const std::vector<ServiceInfo>& services,
                                   const std::string& configured,
                                   const std::vector<std::string>& currentItems) {
  CentreChoices c;
  c.central = configured;
  if (linkType == ltInternet) {
    c.items = {kClickatell, kInfobip, kMakersGateway};
    c.selected = IndexOfText(c.items, configured);
    if (c.selected < 0) {
      c.selected = 2;
      c.central = kMakersGateway;
    }
  } else if (linkType == ltModem) {
    for (const ServiceInfo& s : services)
      if (IsDialUp(s.protocol)) c.items.push_back(s.name);
    std::stable_sort(c.items.begin(), c.items.end(), [](const std::string& a, const std::string& b) {
      return platform::AnsiCompareText(a, b) < 0;
    });
    c.selected = IndexOfText(c.items, configured);
    if (c.selected < 0) {
      c.selected = c.items.empty() ? -1 : 0;
      c.central = c.items.empty() ? std::string() : c.items[0];
    }
  } else {
    c.items = currentItems;
    c.selected = IndexOfText(c.items, configured);
  }
  return c;
}

RowVisibility RowsFor(int linkType, bool centreOffersSenderId, const std::string& central) {
  RowVisibility v;
  v.modemRows = linkType == ltModem;
  v.centralRow = linkType != ltDirectLink;
  v.senderIdRow = linkType != ltDirectLink && centreOffersSenderId;
  v.credits = linkType == ltInternet && central == kMakersGateway;
  return v;
}

bool PhoneChoicesEnabled(const std::string& mobilePort) { return mobilePort != kNoDevice; }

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
  ports.insert(ports.end(), systemPorts.begin(), systemPorts.end());
  for (int n = 1; n <= 8; ++n) ports.push_back("Direct to COM" + std::to_string(n));
  return ports;
}

std::string CreditsLabelText(const std::string& format, int credits) {
  const size_t at = format.find("%s");
  if (at == std::string::npos) return format;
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
