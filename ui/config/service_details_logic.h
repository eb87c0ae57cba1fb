#pragma once
// What the SMS-central tab and the service dialog decide without a widget:
// the list's columns and row texts, the dialog's layout per protocol, its
// checks before saving, the record it writes, and what becomes of the
// configured centre when its record is renamed or deleted.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "storage/records.h"
#include "ui/config/settings_logic.h"

namespace services {

// Captions of the seven list columns: each message key's text padded with
// blanks to its width (the last one empty).
std::vector<std::string> ServiceListCaptions();
// Row texts: name, access ID, password mask, Parameter1, protocol, comment.
std::vector<std::string> ServiceRowTexts(const TPagerService& service);
// The same row of asterisks for every password; empty for none.
std::string PasswordMask(const std::string& password);
// "Internet", "XIO/TAP", "UCP", or empty for another value.
std::string ProtocolText(int protocol);

// The dialog's rows for a protocol choice.
struct ProtocolLayout {
  std::string accessIdLabelKey;    // "m129" dial-up, "m160" internet
  std::string parameter1LabelKey;  // "m130" dial-up, "msgGatewayAddress" internet
  bool parameter1Row = true;       // a dial-up centre's port settings, a gateway's address
  bool acceptedReplyRow = false;   // a gateway's own acceptance
  bool apiIdRow = false;           // beside a narrow access ID box
  int accessIdWidth = 233;         // pixels
};
// requestsApiId: the service named in the dialog has "REQ_API_ID".
ProtocolLayout LayoutForProtocol(int protocol, bool requestsApiId);

// The capability of a new record before any box is ticked.
inline constexpr const char* kNewCapability = "0000000000";
// The eight boxes of a stored capability text of any length: box n is
// ticked when position n holds "1" (as the senders read it).
std::array<bool, 8> ChecksFromCapability(const std::string& capability);
// The stored text with the boxes written over it, changing only the
// positions whose box differs from what the text says: every other
// position, and those beyond the eighth, keep what they held; a text too
// short for a ticked box is filled up with "0".
std::string CapabilityWithChecks(const std::string& stored, const std::array<bool, 8>& checks);

// The dialog's boxes as typed.
struct ServiceForm {
  bool isNew = true;
  std::string name, oldName, accessId, apiId, password, parameter1, comment, acceptedReply;
  int protocol = spXIO;
  std::array<bool, 8> checks{};
  // The capability text the record held when the dialog opened.
  std::string capability = kNewCapability;
  // Whether the rows showed: a hidden box is no edit of its field.
  bool parameter1Shown = true, apiIdShown = true, acceptedReplyShown = false;
};

// What an internet gateway still lacks to send a text, for the dialog's
// note: its address (as typed) and its request template (Parameter3 of the
// record, which the dialog does not edit). Empty when it lacks nothing or
// is no internet gateway.
std::string GatewayGapsNote(const ServiceForm& form, const std::string& parameter3);

// The message key of the first check that fails, empty when the form may be
// saved. apiIdRowShown: the API_ID is asked for only while its row shows.
// keyExists answers whether a record of that name (any case) exists.
std::string CheckServiceForm(const ServiceForm& form, bool apiIdRowShown,
                             const std::function<bool(const std::string&)>& keyExists);
// The fields the dialog edits, each cut to its capacity; the other fields of
// record keep what they hold, and so do the fields of hidden rows (an
// internet gateway's host, an API_ID the service does not ask for).
void FillServiceRecord(const ServiceForm& form, TPagerService& record);

// The configured centre after the record oldName was renamed to newName (or
// deleted: newName empty), given the table afterwards: nothing when the
// configured centre was another record; else the new name when the link can
// still choose it, otherwise the link's default choice.
std::optional<std::string> CentralAfterChange(int linkType, const std::string& configured,
                                              const std::string& oldName,
                                              const std::string& newName,
                                              const std::vector<settings::ServiceInfo>& after);

}  // namespace services

// True when the text is a serial settings text a dial-up centre's line can
// be opened with ("9600,N,8,1" or "baud=9600 parity=N data=8 stop=1").
bool IsCommSettingsValid(const std::string& text);
