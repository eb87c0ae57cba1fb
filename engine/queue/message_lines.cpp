#include "engine/queue/message_lines.h"

#include "encoding/smart_messaging.h"
#include "engine/queue/message_lines_image.h"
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
void RefuseUnlessStorable(const MessageRecordLines& lines, const char* what) {
  if (lines.size() > kRecordLines)
    throw MessageTooLargeError(std::string("The ") + what + " has " + std::to_string(lines.size()) +
                               " lines; a message holds at most " + std::to_string(kRecordLines));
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

int MessageLineLayout::PartSize() const {
  if (directLinkMode) return ucs2CharSet ? 70 : 140;
  if (linkType == ltInternet && smsCentral == "(Internet) KZQ Software") return 480;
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
  if (code.size() < 5)
    throw MessageLinesError("The operator entry \"" + operatorEntry + "\" holds no network code");
  // GSM 04.08 semi-octets: MCC d2 d1, "F" for the missing third MNC digit with d3, then d5 d4.
  return std::string{code[1], code[0], 'F', code[2], code[4], code[3]};
}

std::vector<MessageRecordLines> BuildMessageLines(const MessageLineLayout& layout, int msgType,
                                                  const std::string& text, const std::string& imageFile,
                                                  const std::string& operatorEntry,
                                                  const std::string& pictureText) {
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
      if (text.size() > 3 * p)
        throw MessageLinesError("The text has " + std::to_string(text.size()) +
                                " characters; a message holds at most " + std::to_string(3 * p) +
                                " (three parts of " + std::to_string(p) + ")");
      std::vector<MessageRecordLines> records;
      for (size_t part = 0; part < 3; ++part) {
        const size_t start = part * p;
        // Part 1 is always stored; parts 2 and 3 only when they hold something.
        if (part > 0 && start >= text.size()) break;
        records.push_back(platform::SplitLines(start < text.size() ? text.substr(start, p) : std::string()));
      }
      return records;
    }
    case mtFlash:
    case mtWAPDownload: {
      MessageRecordLines lines = platform::SplitLines(text);
      RefuseUnlessStorable(lines, msgType == mtFlash ? "flash text" : "file name");
      return {lines};
    }
    case mtRingTone: {
      MessageRecordLines lines = CutIntoLines(text, kStoredLineWidth);
      RefuseUnlessStorable(lines, "ring tone");
      return {lines};
    }
    case mtPicture: {
      MessageRecordLines lines;
      if (layout.FileForm()) {
        // The picture's text takes the record's last line.
        lines = CutIntoLines(ImageFileHex(imageFile, FileBytesIn(kRecordLines - 1)), kStoredLineWidth);
        lines.push_back(pictureText);
      } else {
        lines = PictureBitmapLines(ImageBitmapHex(imageFile, kPictureRows));
        if (layout.directLinkMode) lines.push_back(pictureText);
      }
      return {lines};
    }
    case mtLogo: {
      const std::string networkCode = OperatorNetworkCode(operatorEntry);
      MessageRecordLines lines;
      if (layout.FileForm()) {
        lines.push_back(networkCode);
        for (auto& line : CutIntoLines(ImageFileHex(imageFile, FileBytesIn(kRecordLines - 1)), kStoredLineWidth))
          lines.push_back(line);
      } else {
        lines = {networkCode + kOtaLogoHeader, ImageBitmapHex(imageFile, kLogoRows)};
      }
      return {lines};
    }
    case mtGroupLogo:
      if (layout.FileForm())
        return {CutIntoLines(ImageFileHex(imageFile, FileBytesIn(kRecordLines)), kStoredLineWidth)};
      return {{kOtaLogoHeader, ImageBitmapHex(imageFile, kLogoRows)}};
    default:
      return {};
  }
}

}  // namespace
