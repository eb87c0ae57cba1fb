/*
 * Pure functions that turn a message type and the facts of the link into what the display shows:
 * the counter, the memo's limit, which controls are visible and which type radios are enabled.
 * Nothing here touches a widget, so the form calls them with its current state on each change.
 */
#include "ui/main/composer_logic.h"

#include "encoding/charset.h"
#include "platform/qt_text.h"

namespace composer {

int CounterPartSize(const LinkFacts& link) {
  if (!link.directLink) return 160;
  return link.ucs2 ? 70 : 140;
}

int MemoLength(const QString& text) {
  int length = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A CR LF pair counts as two, and so does a lone CR, a lone LF or a Unicode paragraph or line
    // separator: "a\r\nb" gives 4.
    if (text[i] == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      length += 2;
    } else if (text[i] == u'\n' || text[i] == QChar::ParagraphSeparator || text[i] == QChar::LineSeparator) {
      length += 2;
    } else {
      ++length;
    }
  }
  return length;
}

int CounterLength(const QString& text, const LinkFacts& link) {
  int length = MemoLength(text);
  if (!link.gsmSeptets) return length;
  // Each extension character adds one on top of the one MemoLength gave it, so "a[" counts 3.
  for (const char c : platform::QStringToAnsi(text))
    if (IsGsmExtensionCharacter(static_cast<unsigned char>(c))) ++length;
  return length;
}

QString CounterText(MsgType type, int length, int partSize, const QString& charactersWord) {
  QString count;
  if (type != mtText)
    count = QString::number(length);
  else if (length > 2 * partSize)
    count = QStringLiteral("3:%1").arg(length - 2 * partSize);
  else if (length > partSize)
    count = QStringLiteral("2:%1").arg(length - partSize);
  else
    count = QStringLiteral("1:%1").arg(length);
  return count + u' ' + charactersWord + u' ';
}

QString ClearedCounterText(const QString& charactersWord) { return QStringLiteral("0 ") + charactersWord + u' '; }

int MemoLimit(MsgType type, const LinkFacts& link, int current) {
  // Column 0 is a UCS2 direct link, 1 any other direct link, 2 no direct link; a text over a UCS2
  // direct link is limited to 210.
  const int column = !link.directLink ? 2 : (link.ucs2 ? 0 : 1);
  switch (type) {
    case mtText: return std::array{210, 420, 480}[column];
    case mtFlash: return std::array{70, 140, 160}[column];
    // A picture keeps its current limit unless the link carries picture text.
    case mtPicture: return (link.directLink || link.internetGateway) ? 20 : current;
    case mtRingTone: return 0;
    // A file path has no limit: a picture's 20 would cut it.
    case mtWAPDownload: return 0;
    default: return current;
  }
}

TypeDisplay TypeDisplayFor(MsgType type, const LinkFacts& link) {
  TypeDisplay d;
  const bool pictureText =
      type == mtPicture && (link.directLink || (link.internetGateway && !link.noPictureText));
  d.smallMemo = type == mtWAPDownload || pictureText;
  d.memo = type == mtText || type == mtFlash || type == mtRingTone || d.smallMemo;
  d.picture = type == mtPicture;
  d.logo = type == mtLogo || type == mtGroupLogo;
  d.operatorList = type == mtLogo;
  d.selectPicture = type == mtPicture || type == mtLogo || type == mtGroupLogo;
  d.selectFile = type == mtWAPDownload;
  return d;
}

TypeSwitches EnabledTypes(bool directLink, const std::function<bool(int capability)>& serviceSupports) {
  TypeSwitches enabled{};
  enabled[mtText] = true;
  const std::pair<MsgType, ServiceCapability> types[] = {
      {mtFlash, scFlash}, {mtRingTone, scRingTone},     {mtPicture, scPicture},
      {mtLogo, scLogo},   {mtGroupLogo, scGroupLogo}, {mtWAPDownload, scWAPDownload}};
  // Off the direct link, Flash is enabled only when serviceSupports(scFlash) is true, and likewise
  // for each other type.
  for (const auto& [type, capability] : types) enabled[type] = directLink || serviceSupports(capability);
  return enabled;
}

MsgType CheckedTypeAfter(MsgType checked, const TypeSwitches& enabled) {
  // The range check keeps any value outside mtText to mtWAPDownload from indexing enabled, and
  // such a value falls back to Text.
  return (checked >= mtText && checked <= mtWAPDownload && enabled[checked]) ? checked : mtText;
}

}  // namespace composer
