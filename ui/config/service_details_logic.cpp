/*
 * Decisions about services that need no widget, used by the SMS-central list and the service
 * dialog. Captions and labels are message keys, resolved by GetMsgText at call time, so they
 * follow the current language. On OK, the dialog calls CheckServiceForm and then
 * FillServiceRecord, whose capability text passes through CapabilityWithChecks. CentralAfterChange
 * recomputes the configured centre after a record is renamed or deleted.
 */
#include "ui/config/service_details_logic.h"

#include "common/language.h"
#include "common/text_helpers.h"
#include "engine/serial/port_settings.h"
#include "storage/ini_engine.h"
#include "storage/service_queries.h"

namespace services {

namespace {

struct Column {
  const char* key;
  int width;
};
// Six captioned columns with their padding widths. ServiceListCaptions adds a seventh, empty
// caption.
constexpr Column kColumns[] = {{"m138", 15}, {"m139", 10}, {"m140", 7}, {"m141", 8},
                               {"m142", 7},  {"m073", 10}};

}  // namespace

std::vector<std::string> ServiceListCaptions() {
  std::vector<std::string> captions;
  // A text shorter than its width is padded to it, so a 15-wide column gets 15 × 8 = 120 pixels
  // from SetListColumns.
  for (const Column& c : kColumns) captions.push_back(PadTextRight(GetMsgText(c.key), ' ', c.width));
  // SetListColumns makes the last captioned column 0 wide, and this empty caption is that column.
  captions.emplace_back();
  return captions;
}

// The mask's length does not depend on the password's length.
std::string PasswordMask(const std::string& password) { return password.empty() ? "" : "******"; }

std::string ProtocolText(int protocol) {
  switch (protocol) {
    case spInternet:
      return "Internet";
    case spXIO:
      return "XIO/TAP";
    case spUCP:
      return "UCP";
    default:
      return "";
  }
}

std::vector<std::string> ServiceRowTexts(const TPagerService& s) {
  return {s.ServiceName,  s.AccessID, PasswordMask(s.AccessPassword), s.Parameter1,
          ProtocolText(s.Protocol), s.Comment};
}

ProtocolLayout LayoutForProtocol(int protocol, bool requestsApiId) {
  ProtocolLayout layout;
  if (protocol == spInternet) {
    layout.accessIdLabelKey = "m160";
    layout.parameter1LabelKey = "msgGatewayAddress";
    layout.acceptedReplyRow = true;
    layout.apiIdRow = requestsApiId;
    // 80 pixels leaves room on the same row for the API_ID label and box.
    layout.accessIdWidth = requestsApiId ? 80 : 233;
  } else {
    layout.accessIdLabelKey = "m129";
    layout.parameter1LabelKey = "m130";
  }
  return layout;
}

std::array<bool, 8> ChecksFromCapability(const std::string& capability) {
  std::array<bool, 8> checks{};
  // Any character other than '1' leaves its box unticked: "1020" ticks boxes 0 and 2 only, and
  // boxes 4 to 7 stay false.
  for (size_t i = 0; i < checks.size() && i < capability.size(); ++i) checks[i] = capability[i] == '1';
  return checks;
}

std::string CapabilityWithChecks(const std::string& stored, const std::array<bool, 8>& checks) {
  const std::array<bool, 8> before = ChecksFromCapability(stored);
  std::string text = stored;
  for (size_t i = 0; i < checks.size(); ++i) {
    // A box that agrees with the text leaves its character as stored, even one that is neither '0'
    // nor '1'.
    if (checks[i] == before[i]) continue;
    // With the stored text "01" and box 4 ticked, the text grows to "01000" and then becomes
    // "01001".
    if (text.size() <= i) text.resize(i + 1, '0');
    text[i] = checks[i] ? '1' : '0';
  }
  return text;
}

std::string GatewayGapsNote(const ServiceForm& form, const std::string& parameter3) {
  return ::GatewayGapsNote(form.protocol, form.parameter1, parameter3);
}

std::string CheckServiceForm(const ServiceForm& form, bool apiIdRowShown,
                             const std::function<bool(const std::string&)>& keyExists) {
  // The checks run in this order, and only the first failing one is reported.
  if (form.name.empty()) return "m005";
  // The name becomes a record's key: the storage must be able to hold it.
  if (iCheckKey(form.name) != 0) return "msgBadServiceName";
  if (form.accessId.empty()) return "m006";
  // A missing API_ID reports the same key as a missing access ID.
  if (form.protocol == spInternet && apiIdRowShown && form.apiId.empty()) return "m006";
  if (settings::IsDialUp(form.protocol) &&
      (form.parameter1.empty() || !IsCommSettingsValid(form.parameter1)))
    return "m007";
  // A new record fails on any existing record of that name.
  if (form.isNew) return keyExists(form.name) ? "m008" : "";
  // Another letter case of its own name is still this record.
  if (!SameText(form.name, form.oldName) && keyExists(form.name)) return "m008";
  return "";
}

void FillServiceRecord(const ServiceForm& form, TPagerService& record) {
  using settings::Cut;
  record.ServiceName = Cut(form.name, TPagerService::kNameSize);
  record.AccessID = Cut(form.accessId, TPagerService::kAccessSize);
  if (form.apiIdShown) record.API_ID = Cut(form.apiId, TPagerService::kAccessSize);
  record.AccessPassword = Cut(form.password, TPagerService::kAccessSize);
  if (form.parameter1Shown) record.Parameter1 = Cut(form.parameter1, TPagerService::kParameterSize);
  record.Comment = Cut(form.comment, TPagerService::kCommentSize);
  record.Protocol = form.protocol;
  if (form.acceptedReplyShown) record.AcceptedReply = Cut(form.acceptedReply, TPagerService::kParameterSize);
  record.Capability = CapabilityWithChecks(form.capability, form.checks);
}

std::optional<std::string> CentralAfterChange(int linkType, const std::string& configured,
                                              const std::string& oldName,
                                              const std::string& newName,
                                              const std::vector<settings::ServiceInfo>& after) {
  // The old name is compared without regard to letter case; a different configured centre gives
  // nothing.
  if (!SameText(configured, oldName)) return std::nullopt;
  // Only an exactly equal spelling counts as no change. A rename that only changes letter case
  // goes on and picks the centre again.
  if (!newName.empty() && newName == configured) return std::nullopt;
  std::vector<std::string> allNames;
  for (const settings::ServiceInfo& s : after) allNames.push_back(s.name);
  const settings::CentreChoices choices =
      settings::CentreChoicesForLink(linkType, after, newName, allNames);
  if (choices.selected >= 0) return choices.items[static_cast<size_t>(choices.selected)];
  // A direct link falls back to the first record's name, or to empty when no record is left.
  if (linkType == ltDirectLink) return allNames.empty() ? std::string() : allNames[0];
  return choices.central;
}

}  // namespace services

// Valid exactly when ParsePortSettings yields a value.
bool IsCommSettingsValid(const std::string& text) { return ParsePortSettings(text).has_value(); }
