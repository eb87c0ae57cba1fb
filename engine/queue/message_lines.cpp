#include "engine/queue/message_lines.h"

#include <algorithm>

#include "encoding/charset.h"
#include "encoding/smart_messaging.h"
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

// A text in parts of p characters, or of p septets when each character of
// the GSM extension table counts two (such a character is never split from
// its part). An empty text is one empty part.
std::vector<std::string> TextParts(const std::string& text, size_t p, bool septets) {
  std::vector<std::string> parts{std::string()};
  size_t used = 0;
  for (char c : text) {
    const size_t weight = septets && GsmExtensionCode(static_cast<unsigned char>(c)) ? 2 : 1;
    if (used + weight > p) {
      parts.emplace_back();
      used = 0;
    }
    parts.back() += c;
    used += weight;
  }
  return parts;
}

// A text line longer than a stored line would be cut by the store (and the
// cut text sent): refused, so the user can break it.
MessageRecordLines TextLines(const std::string& text, const char* what) {
  MessageRecordLines lines = platform::SplitLines(text);
  for (const std::string& line : lines)
    if (line.size() > kStoredLineWidth)
      throw MessageTooLargeError(std::string("A line of the ") + what + " has " + std::to_string(line.size()) +
                                     " characters; a stored line holds at most " +
                                     std::to_string(kStoredLineWidth) + " (break it with a line end)",
                                 "msgTextLineTooLong");
  RefuseUnlessStorable(lines, what, "msgTextTooLong");
  return lines;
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
  return BuildLines(layout, msgType, msgType == mtRingTone ? platform::ReplaceLineEnds(text, "") : text, imageFile,
                    operatorEntry, platform::ReplaceLineEnds(pictureText, " "));
}

namespace {

std::vector<MessageRecordLines> BuildLines(const MessageLineLayout& layout, int msgType, const std::string& text,
                                           const std::string& imageFile, const std::string& operatorEntry,
                                           const std::string& pictureText) {
  switch (msgType) {
    case mtText: {
      const size_t p = static_cast<size_t>(layout.PartSize());
      const std::vector<std::string> parts = TextParts(text, p, layout.gsmSeptets);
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
    case mtFlash:
    case mtWAPDownload: {
      return {TextLines(text, msgType == mtFlash ? "flash text" : "file name")};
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
