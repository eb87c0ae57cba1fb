#include "engine/queue/message_lines.h"

#include <algorithm>
#include <cstdio>

#include "encoding/charset.h"
#include "common/language.h"
#include "encoding/smart_messaging.h"
#include "engine/queue/message_text_lines.h"
#include "platform/core/ansi_codec.h"
#include "engine/queue/message_lines_image.h"
#include "platform/core/message_file_rule.h"
#include "platform/core/text_lines.h"
#include "storage/records.h"

namespace {

// Smart Messaging OTA bitmap header of a 72 x 14 picture, one bit per pixel.
const std::string kOtaLogoHeader = "00480E01";
const size_t kStoredLineWidth = TMessageType::kLineSize;
const size_t kRecordLines = TMessageType::kMaxLines;

// Bytes of a file whose hex fills `lines` stored lines.
size_t FileBytesIn(size_t lines) { return lines * kStoredLineWidth / 2; }

// More lines than a record holds are refused, never cut.
void RefuseUnlessStorable(const MessageRecordLines& lines, const char* what, const char* key) {
  if (lines.size() > kRecordLines)
    throw MessageTooLargeError(std::string("The ") + what + " has " + std::to_string(lines.size()) +
                                   " lines; a message holds at most " + std::to_string(kRecordLines),
                               key);
}

// A text's stored lines; a record holds at most kRecordLines of them.
MessageRecordLines TextLines(const std::string& text, const char* what) {
  MessageRecordLines lines = MessageTextLines(text, kStoredLineWidth);
  RefuseUnlessStorable(lines, what, "msgTextTooLong");
  return lines;
}

std::string CodeOf(char32_t letter) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(letter));
  return code;
}

// A text the link cannot carry as written is refused before anything is
// stored: it would go out with letters changed or left out. The reason names
// the first such letter (by its code and as typed) and, where one would
// help, the character set that carries it.
void RefuseUncarriedLetters(const MessageLineLayout& layout, const std::string& text, const char* what) {
  if (const size_t mark = text.find(kLineGoesOn); mark != std::string::npos)
    throw MessageLinesError(std::string("The ") + what + " holds the control character " + CodeOf(0x1F) +
                                ", which no message can hold",
                            "msgTextNotInCharacterSet");
  // No link carries a control character other than the line ends (a tab
  // became a blank before): the same refusal whatever the link.
  for (unsigned char c : text) {
    if (c == '\r' || c == '\n') continue;
    const char32_t unit = platform::AnsiToUnicodeKeepingBytes(c, platform::AnsiCodePage());
    if (unit < 0x20 || unit == 0x7F || (unit >= 0x80 && unit < 0xA0)) {
      const std::string reason =
          GetMsgText("msgTextHoldsControlCharacter", "The text cannot be sent as written: it holds a control character:") +
          " " + CodeOf(unit) + ".";
      throw MessageLinesError(reason, "msgTextNotInCharacterSet", reason);
    }
  }
  char32_t missing = 0;
  unsigned char typed = 0;
  const auto firstMissing = [&](const auto& carried) {
    for (unsigned char c : text)
      if (!carried(c)) {
        typed = c;
        return platform::AnsiToUnicodeKeepingBytes(c, platform::AnsiCodePage());
      }
    return char32_t{0};
  };
  std::string advice;
  switch (layout.alphabet) {
    case TextAlphabet::kCodePage: return;
    case TextAlphabet::kPhoneSet: {
      missing = firstMissing([&](unsigned char c) {
        return c == '\r' || c == '\n' || TextToPhone(std::string(1, static_cast<char>(c)), layout.characterSet,
                                                    platform::AnsiCodePage()).characters == 1;
      });
      // Advice names only a set that carries the letter, never the one in use.
      const int set = CharacterSetCarrying(missing, layout.characterSet);
      advice = set >= 0 ? GetMsgText("msgChooseCharacterSet", "Choose this character set in the settings:") + " " +
                              CharacterSetListText(set)
                        : GetMsgText("msgNoCharacterSetHolds", "No character set of the program holds it.");
      break;
    }
    case TextAlphabet::kGsmDefault:
      missing = firstMissing([](unsigned char c) {
        int count = 0;
        return c == '\r' || c == '\n' || (GSMAlphabetHex(std::string(1, static_cast<char>(c)), &count), count == 1);
      });
      break;
    case TextAlphabet::kAscii7:
      missing = firstMissing([](unsigned char c) { return c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F); });
      break;
  }
  if (!missing) return;
  std::string letter = CodeOf(missing);
  if (typed >= 0x20 && typed != 0x7F) letter += std::string(" (") + static_cast<char>(typed) + ")";
  const char* key = layout.alphabet == TextAlphabet::kPhoneSet   ? "msgLetterNotInPhoneSet"
                    : layout.alphabet == TextAlphabet::kGsmDefault ? "msgLetterNotInGsmAlphabet"
                                                                   : "msgLetterNotInTapAlphabet";
  const char* fallback = layout.alphabet == TextAlphabet::kPhoneSet
                             ? "The character set of the phone cannot carry this letter:"
                         : layout.alphabet == TextAlphabet::kGsmDefault
                             ? "The SMS centre takes only the GSM default alphabet, which lacks this letter:"
                             : "The paging centre takes only 7-bit ASCII, which lacks this letter:";
  const std::string reason = GetMsgText(key, fallback) + " " + letter + "." + (advice.empty() ? "" : " " + advice);
  throw MessageLinesError(reason, "msgTextNotInCharacterSet", reason);
}

// The picture's bitmap hex as three lines of 170, 170 and 164 digits.
std::vector<std::string> PictureBitmapLines(const std::string& hex) {
  return {hex.substr(0, 170), hex.size() > 170 ? hex.substr(170, 170) : std::string(),
          hex.size() > 340 ? hex.substr(340) : std::string()};
}

std::vector<MessageRecordLines> BuildLines(const MessageLineLayout& layout, int msgType, const std::string& text,
                                           const std::string& imageFile, const std::string& operatorEntry,
                                           const std::string& pictureText);

}  // namespace

PictureTexts GatewayPictureTexts(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  // The bitmap form: three lines of 170, 170 and 164 hex digits, then the
  // picture text when one was stored (records stored before it was kept
  // have none). The file form's first line is a whole stored line.
  const bool bitmapForm = lines.size() >= 3 && lines[0].size() == 170 && lines[1].size() == 170 &&
                          lines[2].size() == 164;
  const size_t dataLines = bitmapForm ? 3 : lines.size() - 1;
  PictureTexts texts;
  for (size_t i = 0; i < dataLines; ++i) texts.data += lines[i];
  if (dataLines < lines.size()) texts.text = lines[dataLines];
  return texts;
}

size_t TransmittedLength(const MessageLineLayout& layout, const std::string& text) {
  const size_t lineEnd = layout.LineEnd().size();
  size_t length = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      length += lineEnd;
    } else {
      length += layout.gsmSeptets && IsGsmExtensionCharacter(c) ? 2 : 1;
    }
  }
  return length;
}

std::string BlankTabs(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

std::string MessageLinesError::Shown() const { return shown_.empty() ? GetMsgText(key_) : shown_; }

int MessageLineLayout::PartSize() const {
  if (directLinkMode) return ucs2CharSet ? 70 : 140;
  if (linkType == ltInternet && smsCentral == "(Internet) KZQ Software") return 480;
  return 160;
}

size_t MessageLineLayout::FlashSize() const {
  if (directLinkMode) return ucs2CharSet ? 70 : 140;
  return 160;
}

std::vector<std::string> CutIntoLines(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  if (text.empty()) return {std::string()};
  for (size_t start = 0; start < text.size(); start += width) lines.push_back(text.substr(start, width));
  return lines;
}

std::string OperatorNetworkCode(const std::string& operatorEntry) {
  const size_t colon = operatorEntry.find(':');
  const std::string code = colon == std::string::npos ? operatorEntry : operatorEntry.substr(colon + 1);
  // Exactly the five digits of country and network code: anything else
  // would be sent as a code of no network.
  const bool fiveDigits =
      code.size() == 5 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!fiveDigits)
    throw MessageLinesError("The operator entry \"" + operatorEntry +
                                "\" holds no network code of five digits (country and network)",
                            "msgBadOperatorCode");
  // GSM 04.08 semi-octets: MCC d2 d1, "F" for the missing third MNC digit with d3, then d5 d4.
  return std::string{code[1], code[0], 'F', code[2], code[4], code[3]};
}

bool NothingToSend(int msgType, const std::string& text) {
  return (msgType == mtText || msgType == mtFlash) && platform::TrimmedMessageText(text).empty();
}

std::vector<MessageRecordLines> BuildMessageLines(const MessageLineLayout& layout, int msgType,
                                                  const std::string& text, const std::string& imageFile,
                                                  const std::string& operatorEntry,
                                                  const std::string& pictureText) {
  if (NothingToSend(msgType, text))
    throw MessageLinesError("There is nothing to send: the message is empty", "msgNothingToSend");
  // Flash to WAP download are the capability positions 1 to 6: a centre
  // that does not take a type would page it as text (hex, a file's path).
  if (layout.capability && msgType >= mtFlash && msgType <= mtWAPDownload) {
    const size_t position = static_cast<size_t>(msgType - 1);
    if (layout.capability->size() < position || (*layout.capability)[position - 1] != '1')
      throw MessageLinesError("The configured service \"" + layout.smsCentral + "\" does not take this type of message",
                              "msgServiceLacksType");
  }
  // A tab goes as a blank on every link.
  const std::string sent = msgType == mtText || msgType == mtFlash ? BlankTabs(text) : text;
  return BuildLines(layout, msgType, msgType == mtRingTone ? platform::ReplaceLineEnds(text, "") : sent, imageFile,
                    operatorEntry, platform::ReplaceLineEnds(pictureText, " "));
}

namespace {

std::vector<MessageRecordLines> BuildLines(const MessageLineLayout& layout, int msgType, const std::string& text,
                                           const std::string& imageFile, const std::string& operatorEntry,
                                           const std::string& pictureText) {
  switch (msgType) {
    case mtText: {
      RefuseUncarriedLetters(layout, text, "text");
      const size_t p = static_cast<size_t>(layout.PartSize());
      const std::vector<std::string> parts =
          TransmittedParts(text, p, layout.LineEnd().size(), [&layout](char c) -> size_t {
            return layout.gsmSeptets && IsGsmExtensionCharacter(static_cast<unsigned char>(c)) ? 2 : 1;
          });
      if (parts.size() > 3)
        throw MessageTooLargeError("The text has " + std::to_string(text.size()) +
                                       " characters; a message holds at most three parts of " +
                                       std::to_string(p) + (layout.gsmSeptets ? " septets" : " characters"),
                                   "msgTextTooLong");
      std::vector<MessageRecordLines> records;
      // Part 1 is always stored; parts 2 and 3 only when they hold something.
      for (const std::string& part : parts) records.push_back(TextLines(part, "text"));
      return records;
    }
    case mtFlash: {
      RefuseUncarriedLetters(layout, text, "flash text");
      // One message: counted as it goes out (extension pairs, line ends).
      if (const size_t length = TransmittedLength(layout, text); length > layout.FlashSize())
        throw MessageTooLargeError("The flash text takes " + std::to_string(length) +
                                       (layout.gsmSeptets ? " septets" : " characters") +
                                       " as sent; a flash message holds at most " +
                                       std::to_string(layout.FlashSize()),
                                   "msgTextTooLong");
      return {TextLines(text, "flash text")};
    }
    case mtWAPDownload: {
      return {TextLines(text, "file name")};
    }
    case mtRingTone: {
      // A text that is no tune, or one that no message holds, would go out
      // as junk or fail only when sent.
      if (const RingToneProblem problem = CheckRingTone(text); !problem.reason.empty()) {
        if (problem.tooLong) throw MessageTooLargeError(problem.reason, "msgRingToneTooLong");
        throw MessageLinesError(problem.reason, "msgNoRingTone");
      }
      MessageRecordLines lines = CutIntoLines(text, kStoredLineWidth);
      RefuseUnlessStorable(lines, "ring tone", "msgRingToneTooLong");
      return {lines};
    }
    case mtPicture: {
      MessageRecordLines lines;
      if (layout.FileForm()) {
        // The picture's text takes the record's last line.
        lines = CutIntoLines(GifFileHex(imageFile, FileBytesIn(kRecordLines - 1)), kStoredLineWidth);
        lines.push_back(pictureText);
      } else {
        lines = PictureBitmapLines(ImageBitmapHex(imageFile, kPictureRows));
        // The phone and a gateway send the text with the picture; a gateway
        // that takes the bitmap hex would otherwise lose it.
        if (layout.directLinkMode || layout.internetGateway) lines.push_back(pictureText);
      }
      return {lines};
    }
    case mtLogo: {
      const std::string networkCode = OperatorNetworkCode(operatorEntry);
      MessageRecordLines lines;
      if (layout.FileForm()) {
        lines.push_back(networkCode);
        for (auto& line : CutIntoLines(GifFileHex(imageFile, FileBytesIn(kRecordLines - 1)), kStoredLineWidth))
          lines.push_back(line);
      } else {
        lines = {networkCode + kOtaLogoHeader, ImageBitmapHex(imageFile, kLogoRows)};
      }
      return {lines};
    }
    case mtGroupLogo:
      if (layout.FileForm())
        return {CutIntoLines(GifFileHex(imageFile, FileBytesIn(kRecordLines)), kStoredLineWidth)};
      return {{kOtaLogoHeader, ImageBitmapHex(imageFile, kLogoRows)}};
    default:
      return {};
  }
}

}  // namespace
