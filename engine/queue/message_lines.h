#pragma once
// The lines that queued message records hold, by message type and link.
// One builder serves the command line and the send dialog; it reads no
// widget and no global: the configuration comes in as a MessageLineLayout.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What a link carries of a text's letters.
enum class TextAlphabet {
  kCodePage,    // every character of the code page (a gateway)
  kPhoneSet,    // what the configured character set carries (the phone)
  kGsmDefault,  // the GSM default alphabet (a UCP centre)
  kAscii7,      // 7-bit ASCII (a TAP centre on its 7-bit line)
};

// What the line layout depends on, taken from the configuration in force.
struct MessageLineLayout {
  int linkType = 0;              // LinkType of the configuration
  bool directLinkMode = false;   // a phone on a serial port
  bool ucs2CharSet = false;      // the configured character set is UCS2
  std::string smsCentral;        // the configured service's name
  bool internetGateway = false;  // the service is an internet gateway on the internet link
  bool hexImage = false;         // the service carries the keyword "HEXIMG"
  // The link sends texts in the GSM default alphabet (the phone without
  // UCS2, a UCP centre): a part is counted in septets, and a character of
  // the extension table takes two.
  bool gsmSeptets = false;
  // The configured service's Capability: a type it does not take is refused.
  // nullopt takes every type (the phone on the direct link; a service that
  // is not found, which the send step reports).
  std::optional<std::string> capability;
  // A text or flash text holding a letter outside it is refused.
  TextAlphabet alphabet = TextAlphabet::kCodePage;
  int characterSet = 0;  // the configured character set (for kPhoneSet)
  // A centre that takes one line gets the lines joined with a blank.
  bool singleLine = false;

  // Characters per text record.
  int PartSize() const;
  // Characters of a flash message, as the window's text box holds them.
  size_t FlashSize() const;
  // What the send puts between a text's lines.
  std::string LineEnd() const { return singleLine ? " " : "\r\n"; }
  // Images go as the GIF file's bytes (a gateway that takes the file itself)
  // rather than as the bitmap of the picture.
  bool FileForm() const { return internetGateway && !hexImage; }
};

// One record's lines; a message is one to three records.
using MessageRecordLines = std::vector<std::string>;

// Raised when the lines cannot be built (an image that is no GIF picture, an
// operator entry without a network code). Nothing has been stored then.
// what() is the reason for the session log and standard error; key names
// the message the windows show in the user's language.
class MessageLinesError : public std::runtime_error {
 public:
  explicit MessageLinesError(const std::string& reason,
                             std::string key = "msgPictureFormatNotSupported", std::string shown = "")
      : std::runtime_error(reason), key_(std::move(key)), shown_(std::move(shown)) {}
  const std::string& Key() const { return key_; }
  // The text a window shows: the key's text, or a text of its own when the
  // reason names what the key's text cannot (a letter).
  std::string Shown() const;

 private:
  std::string key_;
  std::string shown_;
};
// Raised when a record would hold more lines than the store keeps (an image
// file too large for one message, an over-long ring tone): storing it would
// cut the message, so it is refused.
class MessageTooLargeError : public MessageLinesError {
 public:
  explicit MessageTooLargeError(const std::string& reason, std::string key = "msgImageTooLarge")
      : MessageLinesError(reason, std::move(key)) {}
};

// A text or flash message with nothing but blanks and line ends: refused on
// every path (the command line and the windows alike).
bool NothingToSend(int msgType, const std::string& text);

// The length of a text as the link sends it: a line end as LineEnd(), a
// character of the GSM extension table as two septets where the link sends
// septets.
size_t TransmittedLength(const MessageLineLayout& layout, const std::string& text);
// The text with each tab made a blank, as every link sends it.
std::string BlankTabs(std::string text);

// The records of one recipient. imageFile is a path in the system's encoding.
// Line ends never reach a stored ring-tone line (they are dropped: a tune is
// one line of notes) or picture text (each becomes a blank).
std::vector<MessageRecordLines> BuildMessageLines(const MessageLineLayout& layout, int msgType,
                                                  const std::string& text,
                                                  const std::string& imageFile,
                                                  const std::string& operatorEntry,
                                                  const std::string& pictureText);

// What a gateway gets of a picture record: the whole image hex (bitmap or
// file form) as the data, and the picture text.
struct PictureTexts {
  std::string data, text;
};
PictureTexts GatewayPictureTexts(const std::vector<std::string>& lines);

// Pieces of the layout, exposed for the send dialog and tests.
// Pieces of `width` characters; an empty text gives one empty line.
std::vector<std::string> CutIntoLines(const std::string& text, size_t width);
// The semi-octet network code of an operator entry "name:MCCMNC" ("23415" -> "32F451").
std::string OperatorNetworkCode(const std::string& operatorEntry);
