#pragma once
// What the phone's display shows for a message type and link, without a
// widget: the character counter, the memo's limit, which controls show, and
// which type radios are enabled.
#include <QString>
#include <array>
#include <functional>

#include "storage/records.h"

namespace composer {

// What the display needs to know of the configured link.
struct LinkFacts {
  bool directLink = false;       // DirectLinkMode
  bool ucs2 = false;             // IsUCS2CharSet(CharacterSet)
  bool internetGateway = false;  // IsInternetGateway(SMS Central)
  bool noPictureText = false;    // ServiceParamHas(SMS Central, "NOPICMSG")
  bool gsmSeptets = false;       // the text goes out in GSM septets (phone, UCP centre)
};

// The counter's part size: 160; on the direct link 140, or 70 with UCS2.
int CounterPartSize(const LinkFacts& link);
// The memo's length with every line break counted as two characters (CR LF).
int MemoLength(const QString& text);
// What the counter counts: the memo's length, where on a link that sends
// GSM septets each character of the extension table (such as "[" or the
// euro sign) takes two, as it does in the part it goes out in.
int CounterLength(const QString& text, const LinkFacts& link);
// The counter: "k:n" for a text (its part and the characters in it), the
// bare length for the other types; then a blank, the m028 text and a blank.
QString CounterText(MsgType type, int length, int partSize, const QString& charactersWord);
// After Clear: "0 " and the m028 text for every type.
QString ClearedCounterText(const QString& charactersWord);

// The memo's limit (0 none) for a type and link; types without a limit of
// their own keep current.
int MemoLimit(MsgType type, const LinkFacts& link, int current);

struct TypeDisplay {
  bool memo = false;       // mText visible (and lInfo with it)
  bool smallMemo = false;  // one centred line below the picture
  bool picture = false;    // pPicture
  bool logo = false;       // pLogo
  bool operatorList = false;  // cbOperator
  bool selectPicture = false; // bSelectPicture
  bool selectFile = false;    // bSelectFile
  bool operator==(const TypeDisplay&) const = default;
};
TypeDisplay TypeDisplayFor(MsgType type, const LinkFacts& link);

// Enabled radios indexed by MsgType (index 0 unused): Text always; the
// others on the direct link, else when the service offers their capability.
using TypeSwitches = std::array<bool, 8>;
TypeSwitches EnabledTypes(bool directLink, const std::function<bool(int capability)>& serviceSupports);
// The type to keep checked: checked itself when enabled, else Text.
MsgType CheckedTypeAfter(MsgType checked, const TypeSwitches& enabled);

}  // namespace composer
