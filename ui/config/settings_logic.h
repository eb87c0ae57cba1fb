#pragma once
// What the Settings tab decides without a widget: the SMS-central choices of
// each link, which rows show, the credits label, the order address and how
// the controls' texts are stored in the configuration record.
#include <string>
#include <vector>

#include "storage/records.h"

namespace settings {

inline const std::string kClickatell = "(Internet) Clickatell";
inline const std::string kInfobip = "(Internet) Infobiiip";
inline const std::string kMakersGateway = "(Internet) KZQ Software";
inline const std::string kNoDevice = kNoPort;

// What the choices need to know of a service record.
struct ServiceInfo {
  std::string name;
  int protocol = spInternet;
  std::string capability;
  std::string parameter4;
};

// Every record of the service table, in its key order.
std::vector<ServiceInfo> ReadServiceInfos();

// A dial-up centre (TAP or UCP): the services a modem can reach.
bool IsDialUp(int protocol);

// The choices of the SMS-central box and what becomes of the configured centre.
struct CentreChoices {
  std::vector<std::string> items;  // in display order
  int selected = -1;               // -1 for none
  std::string central;             // the configured centre afterwards
  // When a configured centre was replaced: the message key of the
  // session-log line that says so ("msgCentralReplaced" when its record is
  // gone, "msgCentralNotOnLink" when the link cannot use it); else empty.
  std::string replacedKey;
};

// Internet: the internet gateways of the table (the shipped ones and the
// user's own), sorted without case; a centre outside them becomes the
// maker's gateway when the table holds it, else the first gateway (empty
// when there is none). Modem: the dial-up centres, sorted without case; a
// centre not among them becomes the first (empty when there is none).
// Direct link: the current items stay, the centre is kept when it is among
// them, else the first item is chosen (the link sends through none of them).
CentreChoices CentreChoicesForLink(int linkType, const std::vector<ServiceInfo>& services,
                                   const std::string& configured,
                                   const std::vector<std::string>& currentItems);

// The table holds name as a centre the link can send through (internet: a
// gateway; modem: a dial-up centre; direct link: any record).
bool UsableOnLink(int linkType, const std::vector<ServiceInfo>& services, const std::string& name);

// The centre a switch to linkType starts from: the configured one when the
// link can use it, else the one the user had on that link before the switch
// away from it (when the table still holds it for that link), else the
// configured one (which the link's choices then replace).
std::string CentreForLinkSwitch(int linkType, const std::vector<ServiceInfo>& services, const std::string& configured,
                                const std::string& earlierOnLink);

// Index of text in items ignoring case, -1 when absent.
int IndexOfText(const std::vector<std::string>& items, const std::string& text);

struct RowVisibility {
  bool modemRows = false;    // modem and dial prefix
  bool centralRow = false;   // SMS central
  bool senderIdRow = false;  // sender ID
  bool credits = false;      // credits label and order button
};
RowVisibility RowsFor(int linkType, bool centreOffersSenderId, const std::string& central);

// The phone's import/export choices and inbox synchronisation need a phone
// (an empty port is none either).
bool PhoneChoicesEnabled(const std::string& mobilePort);

// "1200" ... "115200".
const std::vector<std::string>& PhoneSpeeds();
// The eleven character-set texts, index = CharacterSet.
const std::vector<std::string>& CharacterSetTexts();

// The port choices of every port box: "(None)", the system's serial ports
// (device paths), then "Direct to COM1" to "Direct to COM8", which stand for
// /dev/ttyS0 to /dev/ttyS7 (those paths are not listed twice).
std::vector<std::string> PortChoices(const std::vector<std::string>& systemPorts);

// The credits label: the first "%s" of the format (exact case) replaced by
// the number.
std::string CreditsLabelText(const std::string& format, int credits);

// The credits are read once per run, only while the label shows and no
// message is being sent.
bool ShouldReadCredits(bool creditsRead, bool creditsShown, bool sending);

// The credit order page of the maker's gateway; it carries the account key,
// so it never goes to a log.
std::string CreditOrderUrl(const std::string& webHost, const std::string& accountKey, bool https);

// The Settings controls' values when the window closes.
struct SettingsValues {
  int language = 0;
  std::string skin;
  int linkType = ltModem;
  std::string senderId, central, commPort, mobilePort, speed, dialPrefix;
  int characterSet = 0;
};
// Writes them into the record, each text cut to its stored width.
void StoreSettings(const SettingsValues& values, TSystemConfig& config);

// The text cut to n bytes.
std::string Cut(const std::string& text, size_t n);

}  // namespace settings
