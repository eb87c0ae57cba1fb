// The Settings tab's decisions without a window: the centre choices of each
// link, the rows each link shows, the stored widths and the credits.
#include <gtest/gtest.h>

#include "ui/config/settings_logic.h"

namespace {

using settings::ServiceInfo;

// The five shipped records: three internet gateways, one of them with the REQ_API_ID keyword, and
// two dial-up centres. Their names sort in this order.
const std::vector<ServiceInfo> kShipped = {
    {"(Internet) Clickatell", spInternet, "1000011000", "REQ_API_ID"},
    {"(Internet) Infobiiip", spInternet, "1000001000", ""},
    {"(Internet) KZQ Software", spInternet, "1111111100", ""},
    {"Example pager centre (TAP)", spXIO, "0000000000", ""},
    {"Example SMS centre (UCP)", spUCP, "0000001000", ""},
};

TEST(SettingsCentreChoices, EachLinkListsItsOwnCentres) {
  struct Case {
    const char* name;
    int link;
    std::vector<ServiceInfo> services;
    std::string configured;
    std::vector<std::string> items;
    int selected;
    std::string central;
    // Empty when the configured centre is kept or chosen quietly. msgCentralNotOnLink when its
    // record exists on the other link type. msgCentralReplaced when no record has its name.
    std::string replacedKey = "";  // the log line's message key
  } cases[] = {
      {"internet keeps a gateway", ltInternet, kShipped, "(internet) clickatell",
       {"(Internet) Clickatell", "(Internet) Infobiiip", "(Internet) KZQ Software"}, 0,
       "(internet) clickatell"},
      {"internet with a dial-up centre takes the maker's gateway", ltInternet, kShipped,
       "Example SMS centre (UCP)",
       {"(Internet) Clickatell", "(Internet) Infobiiip", "(Internet) KZQ Software"}, 2,
       "(Internet) KZQ Software", "msgCentralNotOnLink"},
      {"internet with a centre whose record is gone", ltInternet, kShipped, "Gone gateway",
       {"(Internet) Clickatell", "(Internet) Infobiiip", "(Internet) KZQ Software"}, 2,
       "(Internet) KZQ Software", "msgCentralReplaced"},
      {"internet offers and keeps the user's own gateway", ltInternet,
       {{"(Internet) KZQ Software", spInternet, "", ""},
        {"Local gateway", spInternet, "", ""},
        {"a gateway", spInternet, "", ""},
        {"Zed paging", spXIO, "", ""}},
       "Local gateway", {"(Internet) KZQ Software", "a gateway", "Local gateway"}, 2, "Local gateway"},
      // Only what the table holds: a shipped name without its record would
      // fail every send.
      {"internet with only the user's own gateway takes it", ltInternet,
       {{"Local gateway", spInternet, "", ""}}, "", {"Local gateway"}, 0, "Local gateway"},
      {"internet with a gone centre and no maker's gateway takes the first", ltInternet,
       {{"Local gateway", spInternet, "", ""}, {"Zed paging", spXIO, "", ""}}, "(Internet) KZQ Software",
       {"Local gateway"}, 0, "Local gateway", "msgCentralReplaced"},
      {"internet without a gateway in the table: empty list and centre", ltInternet,
       {kShipped.begin() + 3, kShipped.end()}, "Example SMS centre (UCP)", {}, -1, "", "msgCentralNotOnLink"},
      {"internet without a configured centre takes the maker's gateway quietly", ltInternet, kShipped, "",
       {"(Internet) Clickatell", "(Internet) Infobiiip", "(Internet) KZQ Software"}, 2,
       "(Internet) KZQ Software"},
      {"modem lists the dial-up centres sorted without case", ltModem, kShipped,
       "Example SMS centre (UCP)", {"Example pager centre (TAP)", "Example SMS centre (UCP)"}, 1,
       "Example SMS centre (UCP)"},
      {"modem with a gateway configured takes the first centre", ltModem, kShipped,
       "(Internet) KZQ Software", {"Example pager centre (TAP)", "Example SMS centre (UCP)"}, 0,
       "Example pager centre (TAP)", "msgCentralNotOnLink"},
      {"modem with only gateways: empty list and centre", ltModem,
       {kShipped.begin(), kShipped.begin() + 3}, "(Internet) KZQ Software", {}, -1, "", "msgCentralNotOnLink"},
      // A user's own gateway and a centre sorting before "(Internet)" neither
      // hide a centre nor show a gateway.
      {"modem by protocol, not by position", ltModem,
       {{"(A) Centre", spUCP, "", ""},
        {"(Internet) Clickatell", spInternet, "", ""},
        {"(Internet) KZQ Software", spInternet, "", ""},
        {"My gateway", spInternet, "", ""},
        {"Zed paging", spXIO, "", ""}},
       "Zed paging", {"(A) Centre", "Zed paging"}, 1, "Zed paging"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument is the combo's present items, which only the direct-link case below uses,
    // so an empty list is passed.
    const settings::CentreChoices r = settings::CentreChoicesForLink(c.link, c.services, c.configured, {});
    EXPECT_EQ(r.items, c.items);
    EXPECT_EQ(r.selected, c.selected);
    EXPECT_EQ(r.central, c.central);
    EXPECT_EQ(r.replacedKey, c.replacedKey);
  }
}

// Direct link keeps the present items. A configured "b" selects row 1 and is kept as written. An
// empty or unknown name selects row 0 and takes its text "A". With no items, the selection is -1.
TEST(SettingsCentreChoices, DirectLinkLeavesTheListAloneAndChoosesItsFirstItemForNoCentre) {
  const std::vector<std::string> current = {"A", "B"};
  struct Case {
    const char* configured;
    int selected;
    std::string central;
  } cases[] = {{"b", 1, "b"}, {"", 0, "A"}, {"Gone", 0, "A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured);
    const auto r = settings::CentreChoicesForLink(ltDirectLink, kShipped, c.configured, current);
    EXPECT_EQ(r.items, current);
    EXPECT_EQ(r.selected, c.selected);
    EXPECT_EQ(r.central, c.central);
  }
  EXPECT_EQ(settings::CentreChoicesForLink(ltDirectLink, kShipped, "", {}).selected, -1);
}

TEST(SettingsRows, VisibilityFollowsLinkAndCentre) {
  struct Case {
    int link;
    bool senderIdOffered;
    std::string central;
    // Modem rows show only for a modem link, and the centre row for modem and internet. The
    // sender-ID row follows senderIdOffered except on a direct link. Of these cases, credits show
    // only for internet with the KZQ Software gateway and sender ID offered.
    bool modemRows, centralRow, senderIdRow, credits;
  } cases[] = {
      {ltModem, true, "Example SMS centre (UCP)", true, true, true, false},
      {ltModem, false, "Example pager centre (TAP)", true, true, false, false},
      {ltInternet, true, "(Internet) KZQ Software", false, true, true, true},
      {ltInternet, false, "(Internet) Clickatell", false, true, false, false},
      {ltDirectLink, true, "(Internet) KZQ Software", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    SCOPED_TRACE(c.central);
    const settings::RowVisibility v = settings::RowsFor(c.link, c.senderIdOffered, c.central);
    EXPECT_EQ(v.modemRows, c.modemRows);
    EXPECT_EQ(v.centralRow, c.centralRow);
    EXPECT_EQ(v.senderIdRow, c.senderIdRow);
    EXPECT_EQ(v.credits, c.credits);
  }
  // Phone choices stay disabled for "(None)" and for an empty port name.
  EXPECT_FALSE(settings::PhoneChoicesEnabled("(None)"));
  EXPECT_FALSE(settings::PhoneChoicesEnabled(""));
  EXPECT_TRUE(settings::PhoneChoicesEnabled("/dev/ttyUSB0"));
}

TEST(SettingsStore, TextsAreCutToTheirStoredWidths) {
  settings::SettingsValues v;
  v.language = 1;
  v.linkType = ltInternet;
  // Each text exceeds its stored width: skin 25 to 20, sender ID 25 to 20, centre 35 to 30, dial
  // prefix 12 to 10. The seven-digit speed "1152000" is cut to six, "115200".
  v.skin = std::string(25, 's');
  v.senderId = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25
  v.central = std::string(35, 'c');
  v.commPort = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";  // a device path stays whole
  v.mobilePort = "/dev/ttyUSB0";
  v.speed = "1152000";
  v.dialPrefix = "012345678901";  // 12
  v.characterSet = 6;
  TSystemConfig c;
  c.FirstRun = 1;
  c.MultipleMsgsDelay = 3;
  settings::StoreSettings(v, c);
  // The store always writes the record's ID as "SYSTEM".
  EXPECT_EQ(c.ID, "SYSTEM");
  EXPECT_EQ(c.SenderID, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(c.DialPrefix, "0123456789");
  EXPECT_EQ(c.Skin.size(), 20u);
  EXPECT_EQ(c.SMSCentral.size(), 30u);
  EXPECT_EQ(c.CommPort, v.commPort);
  EXPECT_EQ(c.MobilePort, "/dev/ttyUSB0");
  EXPECT_EQ(c.MobilePhoneSpeed, "115200");
  EXPECT_EQ(c.Language, 1);
  EXPECT_EQ(c.LinkType, ltInternet);
  EXPECT_EQ(c.CharacterSet, 6);
  // Fields the tab does not edit stay.
  EXPECT_EQ(c.FirstRun, 1);
  EXPECT_EQ(c.MultipleMsgsDelay, 3);
}

TEST(SettingsPorts, NoneThenTheSystemsPortsThenTheEightComPorts) {
  // A device that "Direct to COMn" opens is one entry, not two.
  const auto ports = settings::PortChoices({"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS7", "/dev/ttyS8", "/dev/ttyUSB0"});
  // /dev/ttyS0 and /dev/ttyS7 are dropped because "Direct to COM1" and "Direct to COM8" open them.
  // /dev/ttyS8 lies outside COM1 to COM8 and stays. The list starts with "(None)" and ends with
  // the eight COM entries.
  EXPECT_EQ(ports, (std::vector<std::string>{"(None)", "/dev/ttyACM0", "/dev/ttyS8", "/dev/ttyUSB0", "Direct to COM1",
                                             "Direct to COM2", "Direct to COM3", "Direct to COM4", "Direct to COM5",
                                             "Direct to COM6", "Direct to COM7", "Direct to COM8"}));
}

TEST(SettingsCredits, LabelReadingAndOrderAddress) {
  // Only the first lower-case %s takes the number. A second %s stays, and an upper-case %S is
  // never replaced.
  EXPECT_EQ(settings::CreditsLabelText("Credits left: %s SMS (%s)", 250), "Credits left: 250 SMS (%s)");
  EXPECT_EQ(settings::CreditsLabelText("Guthaben: %S", 3), "Guthaben: %S");  // case counts
  // Credits are read only when none were read yet this run, the label is shown and no sending pass
  // is running.
  EXPECT_TRUE(settings::ShouldReadCredits(false, true, false));
  EXPECT_FALSE(settings::ShouldReadCredits(true, true, false));   // once per run
  EXPECT_FALSE(settings::ShouldReadCredits(false, false, false)); // label hidden
  EXPECT_FALSE(settings::ShouldReadCredits(false, true, true));   // a pass is sending
  // The flag chooses https over http. The host and ID go into the same order path.
  EXPECT_EQ(settings::CreditOrderUrl("gw.example", "ABC", false), "http://gw.example/cgi-bin/ordersms.pl?ID=ABC");
  EXPECT_EQ(settings::CreditOrderUrl("gw.example", "ABC", true), "https://gw.example/cgi-bin/ordersms.pl?ID=ABC");
}

}  // namespace
