// The setup wizard's screens and Finish without a window.
#include <gtest/gtest.h>

#include "ui/wizard/wizard_logic.h"

namespace {

TEST(WizardScreens, EachScreenShowsItsControls) {
  // Each row gives a screen index and a link type, followed by the title key and the expected
  // visibility and enablement flags. Only screen 3 has rows that differ by link.
  struct Case {
    int screen, link;
    std::string title;
    bool intro, linkChoice, modem, gateway, port, back, next, finish, cancel;
  } cases[] = {
      {0, ltInternet, "msgQuickSetup", false, false, false, false, false, false, true, false, true},
      {1, ltInternet, "msgGeneral", true, false, false, false, false, true, true, false, true},
      {2, ltModem, "msgSMSC", false, true, false, false, false, true, true, false, true},
      {3, ltModem, "msgSMSCModem", false, false, true, false, false, true, true, false, true},
      {3, ltInternet, "msgSMSCInternet", false, false, false, true, false, true, true, false, true},
      {3, ltDirectLink, "msgDirectLinkToMobilePhone", false, false, false, false, true, true, true, false, true},
      {4, ltModem, "msgDone", false, false, false, false, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    // The label is the screen times ten plus the link, so a failure names its row; for example,
    // screen 3 with a link value of 2 reads 32.
    SCOPED_TRACE(c.screen * 10 + c.link);
    const wizard::ScreenView v = wizard::ScreenFor(c.screen, c.link);
    EXPECT_EQ(v.titleKey, c.title);
    EXPECT_EQ(v.intro, c.intro);
    EXPECT_EQ(v.linkChoice, c.linkChoice);
    EXPECT_EQ(v.modemChoice, c.modem);
    EXPECT_EQ(v.gatewayChoice, c.gateway);
    EXPECT_EQ(v.portChoice, c.port);
    EXPECT_EQ(v.backEnabled, c.back);
    EXPECT_EQ(v.nextEnabled, c.next);
    EXPECT_EQ(v.finishShown, c.finish);
    EXPECT_EQ(v.cancelShown, c.cancel);
  }
  // A modem link on screen 3 carries exactly these two description keys, in this order.
  EXPECT_EQ(wizard::ScreenFor(3, ltModem).descriptionKeys,
            (std::vector<std::string>{"msgQuickSetupScreen2aa", "msgQuickSetupScreen2ab"}));
  // A link whose screen has no centre to offer says what to do, and goes no further.
  for (const auto& [link, key] : {std::pair{ltModem, "msgQuickSetupNoDialUpCentre"},
                                  std::pair{ltInternet, "msgQuickSetupNoGateway"}}) {
    // A third argument of zero means there is no centre to offer. The single description becomes
    // advice, both choices are hidden, and Next is disabled while Back and Cancel remain.
    const wizard::ScreenView v = wizard::ScreenFor(3, link, 0);
    EXPECT_EQ(v.descriptionKeys, std::vector<std::string>{key});
    EXPECT_FALSE(v.modemChoice || v.gatewayChoice);
    EXPECT_FALSE(v.nextEnabled);
    EXPECT_TRUE(v.backEnabled && v.cancelShown);
  }
  // With zero centres, a direct link still allows Next.
  EXPECT_TRUE(wizard::ScreenFor(3, ltDirectLink, 0).nextEnabled);  // the phone needs no centre
  const auto intro = wizard::IntroKeys();
  // ASSERT stops the test before front() and back() are read if the count is wrong.
  ASSERT_EQ(intro.size(), 17u);
  EXPECT_EQ(intro.front(), "msgWhatIsSMS1");
  EXPECT_EQ(intro.back(), "msgWhatIsSMS17");
}

TEST(WizardChoiceLists, GatewaysInTheirOrderAndTheDialUpCentres) {
  const std::vector<settings::ServiceInfo> shipped = {{"(Internet) Clickatell", spInternet, "", ""},
                                                      {"(Internet) Infobiiip", spInternet, "", ""},
                                                      {"(Internet) KZQ Software", spInternet, "", ""},
                                                      {"Local gateway", spInternet, "", ""},
                                                      {"Pager", spXIO, "", ""}};
  // Only spInternet entries are listed, and not in table order: the three "(Internet)" entries
  // come in reverse, with Local gateway last. The spXIO Pager entry is dropped.
  EXPECT_EQ(wizard::GatewayChoices(shipped),
            (std::vector<std::string>{"(Internet) KZQ Software", "(Internet) Infobiiip", "(Internet) Clickatell",
                                      "Local gateway"}));
  // Only what the table holds.
  EXPECT_EQ(wizard::GatewayChoices({shipped[0], shipped[3], shipped[4]}),
            (std::vector<std::string>{"(Internet) Clickatell", "Local gateway"}));
  // A table with no internet service gives an empty list.
  EXPECT_TRUE(wizard::GatewayChoices({shipped[4]}).empty());
  EXPECT_TRUE(wizard::SenderIdPanelShown("(Internet) KZQ Software"));
  EXPECT_FALSE(wizard::SenderIdPanelShown("(Internet) Clickatell"));
  EXPECT_FALSE(wizard::SenderIdPanelShown("Local gateway"));
  // By protocol: a user's gateway and a centre sorting first are placed right.
  const std::vector<settings::ServiceInfo> table = {{"(A) Centre", spUCP, "", ""},
                                                    {"(Internet) Clickatell", spInternet, "", ""},
                                                    {"Mine", spInternet, "", ""},
                                                    {"Pager", spXIO, "", ""}};
  // Selection goes by protocol rather than name. "(A) Centre" sorts before the gateways yet is
  // kept, and "Mine" has no "(Internet)" prefix yet is dropped.
  EXPECT_EQ(wizard::ProviderChoices(table), (std::vector<std::string>{"(A) Centre", "Pager"}));
  EXPECT_TRUE(wizard::ProviderChoices({table[1], table[2]}).empty());
}

TEST(WizardTestCredits, AskedOnlyWhenLeavingTheMakersGatewayOnAFirstStart) {
  const std::string makers = "(Internet) KZQ Software";
  // The arguments are the first-start flag, link, gateway, screen and whether the user was already
  // asked. Only this call answers true, and each following call changes one argument.
  EXPECT_TRUE(wizard::AsksForTestCredits(true, ltInternet, makers, 3, false));
  EXPECT_FALSE(wizard::AsksForTestCredits(false, ltInternet, makers, 3, false));  // Quick Setup
  EXPECT_FALSE(wizard::AsksForTestCredits(true, ltInternet, makers, 3, true));    // already asked
  EXPECT_FALSE(wizard::AsksForTestCredits(true, ltInternet, "Local gateway", 3, false));  // another gateway
  EXPECT_FALSE(wizard::AsksForTestCredits(true, ltModem, makers, 3, false));
  EXPECT_FALSE(wizard::AsksForTestCredits(true, ltInternet, makers, 2, false));
}

TEST(WizardFinish, WritesTheChosenLinksFieldsOnly) {
  // Every field starts with a distinct value, so each case shows which fields ApplyChoices leaves
  // alone; Language must stay 1 throughout.
  TSystemConfig before;
  before.LinkType = ltDirectLink;
  before.SenderID = "Old";
  before.SMSCentral = "Old centre";
  before.CommPort = "/dev/ttyS0";
  before.MobilePort = "/dev/ttyUSB1";
  before.Language = 1;
  // Choices are given in this order: link, modem port, centre, access number, edited flag,
  // gateway, sender ID and mobile port.
  struct Case {
    const char* name;
    wizard::Choices choices;
    int link;
    std::string central, commPort, mobilePort, senderId;
    // An update is expected only when the number was edited and is not blank: " " counts as
    // emptied, and editing with no centre gives nothing.
    bool update;
  } cases[] = {
      {"modem, number kept", {ltModem, "/dev/ttyACM0", "Pager", "0123", false, "", "", ""},
       ltModem, "Pager", "/dev/ttyACM0", "/dev/ttyUSB1", "Old", false},
      {"modem, number edited", {ltModem, "(None)", "Pager", "0999", true, "", "", ""},
       ltModem, "Pager", "(None)", "/dev/ttyUSB1", "Old", true},
      {"modem, number emptied", {ltModem, "(None)", "Pager", " ", true, "", "", ""},
       ltModem, "Pager", "(None)", "/dev/ttyUSB1", "Old", false},
      {"modem without centres", {ltModem, "(None)", "", "", true, "", "", ""},
       ltModem, "", "(None)", "/dev/ttyUSB1", "Old", false},
      {"internet", {ltInternet, "", "", "", false, "(Internet) Clickatell", std::string(25, 'S'), ""},
       ltInternet, "(Internet) Clickatell", "(None)", "/dev/ttyUSB1", std::string(20, 'S'), false},
      {"direct link", {ltDirectLink, "", "", "", false, "", "", "Direct to COM2"},
       ltDirectLink, "Old centre", "/dev/ttyS0", "Direct to COM2", "Old", false},
      {"direct link, a stable device name",
       {ltDirectLink, "", "", "", false, "", "", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
       ltDirectLink, "Old centre", "/dev/ttyS0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
       "Old", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works on a fresh copy, so no case sees another's writes.
    TSystemConfig config = before;
    const auto update = wizard::ApplyChoices(c.choices, config);
    EXPECT_EQ(config.LinkType, c.link);
    EXPECT_EQ(config.SMSCentral, c.central);
    EXPECT_EQ(config.CommPort, c.commPort);
    EXPECT_EQ(config.MobilePort, c.mobilePort);
    EXPECT_EQ(config.SenderID, c.senderId);
    EXPECT_EQ(config.Language, 1);
    ASSERT_EQ(update.has_value(), c.update);
    // Only the "number edited" case yields an update, so its centre and number can be checked as
    // constants.
    if (update) {
      EXPECT_EQ(update->centre, "Pager");
      EXPECT_EQ(update->accessId, "0999");
    }
  }
}

// However the wizard ended, the link has what a send on it needs.
TEST(WizardEnd, EveryLinkGetsACentreItCanUseAndThePortsAndSpeedTheirDefaults) {
  const std::vector<settings::ServiceInfo> services = {
      {"(Internet) KZQ Software", spInternet, "1111111100", ""},
      {"Pager", spXIO, "0000000000", ""},
      {"Own gateway", spInternet, "0000000000", ""},
  };
  // Internet links fall back to the KZQ gateway unless the centre is already an internet service.
  // Modem links fall back to Pager unless the centre is a dial-up one. A direct link keeps an
  // empty centre.
  struct Case {
    const char* name;
    int link;
    std::string central, expectedCentral;
  } cases[] = {
      {"internet without a centre", ltInternet, "", "(Internet) KZQ Software"},
      {"internet, a gateway of the user's own", ltInternet, "Own gateway", "Own gateway"},
      {"internet, a dial-up centre", ltInternet, "Pager", "(Internet) KZQ Software"},
      {"modem without a centre", ltModem, "", "Pager"},
      {"modem, a gateway", ltModem, "Own gateway", "Pager"},
      {"direct link without a centre", ltDirectLink, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The config starts from defaults, so CommPort and speed must be set by CompleteLinkFields,
    // while the preset MobilePort must come through unchanged.
    TSystemConfig config;
    config.LinkType = c.link;
    config.SMSCentral = c.central;
    config.MobilePort = "/dev/ttyACM0";
    wizard::CompleteLinkFields(config, services);
    EXPECT_EQ(config.SMSCentral, c.expectedCentral);
    EXPECT_EQ(config.MobilePort, "/dev/ttyACM0");
    EXPECT_EQ(config.CommPort, "(None)");
    EXPECT_EQ(config.MobilePhoneSpeed, "9600");
  }
}

}  // namespace
