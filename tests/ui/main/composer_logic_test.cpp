/*
 * Tests the composer's rules as plain functions of a message type and a LinkFacts, with no window
 * involved: the counter's text, the memo's length limit, the controls each type shows, and which
 * type radios are enabled.
 */
#include <gtest/gtest.h>

#include "ui/main/composer_logic.h"

namespace {

using composer::LinkFacts;

// Each constant sets only the facts it names and the rest keep their defaults, so kModem is a
// default LinkFacts.
const LinkFacts kModem{};
const LinkFacts kPhone{.directLink = true};
const LinkFacts kPhoneUcs2{.directLink = true, .ucs2 = true};
const LinkFacts kPhoneSeptets{.directLink = true, .gsmSeptets = true};
const LinkFacts kGateway{.internetGateway = true};
const LinkFacts kGatewayNoPictureText{.internetGateway = true, .noPictureText = true};

TEST(Composer, CounterShowsPartAndCharactersForTextAndTheBareLengthOtherwise) {
  struct Case {
    MsgType type;
    LinkFacts link;
    QString text;
    QString counter;
  };
  // A modem part holds 160 characters, so 161 reads "2:1" and 321 reads "3:1". A phone part holds
  // 140 and a UCS-2 part 70, so 141 and 71 both open a second part.
  const Case cases[] = {
      {mtText, kModem, QString(160, u'a'), "1:160 characters "},
      {mtText, kModem, QString(161, u'a'), "2:1 characters "},
      {mtText, kModem, QString(320, u'a'), "2:160 characters "},
      {mtText, kModem, QString(321, u'a'), "3:1 characters "},
      {mtText, kModem, QString(159, u'a') + u'\n', "2:1 characters "},   // a line break counts two
      {mtText, kModem, QString(158, u'a') + "\r\n", "1:160 characters "},
      {mtText, kPhoneUcs2, QString(71, u'a'), "2:1 characters "},
      {mtText, kPhone, QString(141, u'a'), "2:1 characters "},
      // An extension character goes out as two septets and is counted so.
      {mtText, kPhoneSeptets, QString(139, u'a') + u'[', "2:1 characters "},
      {mtText, kPhoneSeptets, QString(138, u'a') + u'\u20AC', "1:140 characters "},
      {mtText, kModem, QString(159, u'a') + u'{', "1:160 characters "},
      {mtText, kModem, "", "1:0 characters "},
      {mtFlash, kModem, QString(321, u'a'), "321 characters "},
      {mtRingTone, kModem, "a\nb", "4 characters "},
  };
  for (const Case& c : cases) {
    // A line break counts as two characters, either alone or as "\r\n". An extension character
    // counts as two only on a septet link: 159 characters plus "{" on a modem still reads 160.
    const int length = composer::CounterLength(c.text, c.link);
    EXPECT_EQ(composer::CounterText(c.type, length, composer::CounterPartSize(c.link), "characters"), c.counter)
        << c.text.size() << " characters, type " << c.type;
  }
  // The unit word is used exactly as passed in.
  EXPECT_EQ(composer::ClearedCounterText("Zeichen"), "0 Zeichen ");
}

TEST(Composer, MemoLimitFollowsTypeAndLink) {
  struct Case {
    MsgType type;
    LinkFacts link;
    int current, limit;
  };
  // Text allows three parts of the link's size (210, 420 or 480) and flash allows one. A picture
  // caps the caption at 20 characters except on a modem, where the current limit stays. Logos keep
  // the current limit, and 0 for ring tone and WAP download means nothing is cut.
  const Case cases[] = {
      {mtText, kPhoneUcs2, 0, 210},     {mtText, kPhone, 0, 420},      {mtText, kModem, 0, 480},
      {mtText, kGateway, 0, 480},       {mtFlash, kPhoneUcs2, 0, 70},  {mtFlash, kPhone, 0, 140},
      {mtFlash, kModem, 0, 160},        {mtPicture, kPhone, 480, 20},  {mtPicture, kPhoneUcs2, 480, 20},
      {mtPicture, kGateway, 480, 20},   {mtPicture, kModem, 480, 480}, // unchanged
      {mtRingTone, kModem, 160, 0},     {mtRingTone, kPhone, 160, 0},  {mtLogo, kModem, 160, 160},
      {mtGroupLogo, kPhone, 140, 140},  {mtWAPDownload, kGateway, 20, 0},  // a path is never cut
  };
  for (const Case& c : cases)
    EXPECT_EQ(composer::MemoLimit(c.type, c.link, c.current), c.limit)
        << "type " << c.type << " direct " << c.link.directLink << " ucs2 " << c.link.ucs2;
}

TEST(Composer, TypeDisplayShowsTheControlsOfTheType) {
  using composer::TypeDisplay;
  struct Case {
    MsgType type;
    LinkFacts link;
    TypeDisplay display;
  };
  const TypeDisplay memo{.memo = true};
  // A picture gets the small memo only on the direct link or on a gateway without noPictureText.
  // Only a logo on the modem link shows the operator list.
  const Case cases[] = {
      {mtText, kModem, memo},
      {mtFlash, kPhone, memo},
      {mtRingTone, kGateway, memo},
      {mtPicture, kModem, {.picture = true, .selectPicture = true}},
      {mtPicture, kGatewayNoPictureText, {.picture = true, .selectPicture = true}},
      {mtPicture, kGateway, {.memo = true, .smallMemo = true, .picture = true, .selectPicture = true}},
      {mtPicture, kPhone, {.memo = true, .smallMemo = true, .picture = true, .selectPicture = true}},
      {mtLogo, kModem, {.logo = true, .operatorList = true, .selectPicture = true}},
      {mtGroupLogo, kPhone, {.logo = true, .selectPicture = true}},
      {mtWAPDownload, kGateway, {.memo = true, .smallMemo = true, .selectFile = true}},
  };
  for (const Case& c : cases) EXPECT_EQ(composer::TypeDisplayFor(c.type, c.link), c.display) << "type " << c.type;
}

TEST(Composer, RadiosFollowTheServiceUnlessOnTheDirectLinkAndFallBackToText) {
  const auto flashAndLogoOnly = [](int capability) { return capability == scFlash || capability == scLogo; };
  const composer::TypeSwitches gateway = composer::EnabledTypes(false, flashAndLogoOnly);
  // Off the direct link, only the switches the capability test accepts are on. On the direct link,
  // every switch after the first is on even when the test refuses them all.
  EXPECT_EQ(gateway, (composer::TypeSwitches{false, true, true, false, false, true, false, false}));
  const composer::TypeSwitches phone = composer::EnabledTypes(true, [](int) { return false; });
  EXPECT_EQ(phone, (composer::TypeSwitches{false, true, true, true, true, true, true, true}));

  // A type whose switch is still on stays checked. A type whose switch is off, like the picture on
  // the gateway, falls back to text.
  EXPECT_EQ(composer::CheckedTypeAfter(mtLogo, gateway), mtLogo);
  EXPECT_EQ(composer::CheckedTypeAfter(mtPicture, gateway), mtText);
  EXPECT_EQ(composer::CheckedTypeAfter(mtWAPDownload, phone), mtWAPDownload);
}

}  // namespace
