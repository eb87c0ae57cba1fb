// velmira-codec: the message encoders from the command line, printing plain
// "key: value" lines. Texts on the command line are UTF-8; inside they become
// bytes of the ANSI code page that goes with the character set, as in the
// program. Byte texts are also printed as hex, so nothing is lost in printing.
#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "common/hex_digits.h"
#include "common/text_helpers.h"
#include "encoding/bitmap_image.h"
#include "encoding/charset.h"
#include "platform/core/ansi_codec.h"
#include "encoding/pdu.h"
#include "encoding/pdu_submit.h"
#include "encoding/smart_messaging.h"
#include "platform/core/file_util.h"
#include "platform/qt_text.h"

namespace {

#ifndef VELMIRA_VERSION
#define VELMIRA_VERSION "unknown"
#endif

const char kUsage[] =
    "usage: velmira-codec COMMAND [options] ARGUMENTS\n"
    "  decode [--folder Inbox|Sent] [--charset N] [PDU-HEX]\n"
    "                             without a PDU: one PDU per line of standard input\n"
    "  to-phone [--charset N] (TEXT | --hex BYTES-HEX)\n"
    "  from-phone [--charset N] CODES-HEX\n"
    "  gsm-hex (TEXT | --hex BYTES-HEX)\n"
    "  pack CODES-HEX             GSM codes (one byte each) to packed septets\n"
    "  unpack SEPTETS-HEX COUNT\n"
    "  ringtone RTTTL\n"
    "  bitmap IMAGE-FILE ROWS\n"
    "  file-hex FILE\n"
    "  --version\n"
    "options: --charset 0..10 (default 0); --folder reads the PDU as received\n"
    "(Inbox) or as sent (Sent) whatever its own message type says\n"
    "exit codes: 0 done, 1 a PDU ran short (\"incomplete PDU\"), 2 bad command,\n"
    "option or input\n";

// The PC code page that goes with a character set (the program's default).
int CodePageOf(int characterSet) {
  static const int pages[] = {1257, 1251, 1256, 1253, 1255, 1254};
  return IsUCS2CharSet(characterSet) ? pages[characterSet - csBaltic] : 1252;
}

// A printed value shows every character, but a control character (C0, DEL,
// C1) as an escape, so a decoded field can neither drive the terminal nor
// start a line that looks like one of ours. "\xNN" for a byte, "\u00NN" for
// a C1 character of the UTF-8 text, "\\" for the backslash itself.
std::string Printable(const std::string& value) {
  std::string out;
  auto byteEscape = [&](unsigned char b) { out += "\\x" + HexOctet(b); };
  for (size_t i = 0; i < value.size();) {
    const unsigned char b = static_cast<unsigned char>(value[i]);
    if (b == '\\') {
      out += "\\\\";
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      byteEscape(b);
      ++i;
    } else if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else {
      // A whole UTF-8 sequence, or its first byte escaped.
      const size_t length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
      bool whole = length > 0 && i + length <= value.size();
      for (size_t k = 1; whole && k < length; ++k)
        whole = (static_cast<unsigned char>(value[i + k]) & 0xC0) == 0x80;
      if (!whole) {
        byteEscape(b);
        ++i;
      } else if (length == 2 && b == 0xC2 && static_cast<unsigned char>(value[i + 1]) < 0xA0) {
        out += "\\u00" + HexOctet(static_cast<unsigned char>(value[i + 1]));
        i += 2;
      } else {
        out.append(value, i, length);
        i += length;
      }
    }
  }
  return out;
}

void Print(const std::string& key, const std::string& value) {
  std::cout << key << ": " << Printable(value) << "\n";
}

void PrintText(const std::string& key, const std::string& bytes, int codePage) {
  Print(key + "-hex", TextToHex(bytes));
  Print(key, platform::AnsiToQString(bytes, codePage).toUtf8().toStdString());
}

struct Arguments {
  int charset = csGSM;
  std::string folder;  // empty: the PDU's own message type decides
  bool hexInput = false;
  std::vector<std::string> positional;
};

int Fail(const std::string& message) {
  std::cerr << "velmira-codec: " << message << "\n";
  return 2;
}

// A PDU that cannot be read as a text: cut short, or of a type without one.
const int kExitNoText = 1;

// Decodes one PDU and prints its fields; the exit code it deserves.
int DecodeOne(const std::string& hex, const Arguments& args) {
  if (!IsHexOctets(hex)) return Fail("the PDU must be hex digits, two per octet");
  const std::string pduHex = UpperCaseHex(hex);
  const PduType type = PduTypeOf(pduHex);
  if (args.folder.empty() && (type == PduType::kStatusReport || type == PduType::kReserved)) {
    // Read as a DELIVER, a delivery report gives a junk number, stamp and text.
    std::cerr << "velmira-codec: no text: "
              << (type == PduType::kStatusReport ? "an SMS-STATUS-REPORT" : "a PDU of the reserved type") << "\n";
    return kExitNoText;
  }
  const bool submit = args.folder.empty() ? type == PduType::kSubmit : args.folder == "Sent";
  DecodedPdu pdu = DecodePDU(pduHex, submit ? "Sent" : "Inbox", args.charset);
  if (!pdu.complete) {
    std::cerr << "velmira-codec: incomplete PDU\n";
    return kExitNoText;
  }
  Print("type", submit ? "SMS-SUBMIT" : "SMS-DELIVER");
  Print("number", pdu.number);
  // A SUBMIT carries no time stamp (the decoder would give the current time).
  if (!submit) Print("timestamp", pdu.timeStamp);
  Print("coding", pdu.dataCoding);
  Print("header", pdu.hasHeader ? "yes" : "no");
  if (pdu.partTotal || pdu.partSequence)
    Print("part", std::to_string(pdu.partSequence) + "/" + std::to_string(pdu.partTotal));
  PrintText("text", pdu.text, CodePageOf(args.charset));
  return 0;
}

// One PDU per line of standard input (blank lines skipped), a blank line
// between the answers; the worst exit code.
int DecodeStandardInput(const Arguments& args) {
  int worst = 0;
  bool first = true;
  for (std::string line; std::getline(std::cin, line);) {
    line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
               line.end());
    if (line.empty()) continue;
    if (!first) std::cout << "\n";
    first = false;
    std::cout.flush();
    worst = std::max(worst, DecodeOne(line, args));
  }
  return worst;
}

bool ParseNumber(const std::string& text, int& value) {
  if (!IsDecimalDigits(text) || text.size() > 9) return false;
  value = std::stoi(text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // image plug-ins
  if (argc < 2) return Fail(std::string("no command\n") + kUsage);
  const std::string command = argv[1];
  if (command == "help" || command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "--version") {
    std::cout << "velmira-codec " << VELMIRA_VERSION << "\n";
    return 0;
  }
  Arguments args;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--charset" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], args.charset) || args.charset >= kCharacterSetCount)
        return Fail("--charset takes a number from 0 to " + std::to_string(kCharacterSetCount - 1));
    } else if (arg == "--folder" && i + 1 < argc) {
      args.folder = argv[++i];
      if (args.folder != "Inbox" && args.folder != "Sent") return Fail("--folder takes Inbox or Sent");
    } else if (arg == "--hex") {
      args.hexInput = true;
    } else if (arg.rfind("--", 0) == 0) {
      return Fail("unknown option or missing value: " + arg);
    } else {
      args.positional.push_back(arg);
    }
  }
  // The program's texts are in the code page that follows its set.
  platform::SetAnsiCodePage(CodePageOf(args.charset));
  const auto& pos = args.positional;
  auto needs = [&](std::size_t count) { return pos.size() == count; };
  // A text argument: hex bytes with --hex, else UTF-8 into the code page.
  auto textArgument = [&](std::string& bytes) {
    if (args.hexInput) {
      if (!IsHexOctets(pos[0])) return false;
      bytes = HexToBytes(UpperCaseHex(pos[0]), static_cast<int>(pos[0].size() / 2));
    } else {
      bytes = platform::QStringToAnsi(QString::fromUtf8(pos[0].c_str()), CodePageOf(args.charset));
    }
    return true;
  };

  if (command == "decode" && needs(1)) {
    return DecodeOne(pos[0], args);
  } else if (command == "decode" && needs(0)) {
    return DecodeStandardInput(args);
  } else if (command == "to-phone" && needs(1)) {
    std::string bytes;
    if (!textArgument(bytes)) return Fail("--hex takes hex digits, two per byte");
    int count = 0;
    Print("hex", TextToHex(ConvertCharSet(bytes, true, args.charset, count)));
    Print("count", std::to_string(count));
  } else if (command == "from-phone" && needs(1)) {
    if (!IsHexOctets(pos[0])) return Fail("the codes must be hex digits, two per byte");
    int count = 0;
    std::string codes = HexToBytes(UpperCaseHex(pos[0]), static_cast<int>(pos[0].size() / 2));
    PrintText("text", ConvertCharSet(codes, false, args.charset, count), CodePageOf(args.charset));
  } else if (command == "gsm-hex" && needs(1)) {
    std::string bytes;
    if (!textArgument(bytes)) return Fail("--hex takes hex digits, two per byte");
    Print("hex", GSMAlphabetHex(bytes));
  } else if (command == "pack" && needs(1)) {
    if (!IsHexOctets(pos[0])) return Fail("the codes must be hex digits, two per byte");
    std::string codes = HexToBytes(UpperCaseHex(pos[0]), static_cast<int>(pos[0].size() / 2));
    Print("hex", Pack7Bit(codes));
    Print("septets", std::to_string(codes.size()));
  } else if (command == "unpack" && needs(2)) {
    int count = 0;
    if (!IsHexOctets(pos[0]) || !ParseNumber(pos[1], count)) return Fail("unpack takes hex digits and a septet count");
    // No PDU holds more: a larger count would only allocate.
    if (count > kMaxSeptets) return Fail("unpack takes at most " + std::to_string(kMaxSeptets) + " septets");
    Print("codes-hex", TextToHex(Unpack7Bit(UpperCaseHex(pos[0]), count)));
  } else if (command == "ringtone" && needs(1)) {
    std::string bytes;
    if (!textArgument(bytes)) return Fail("--hex takes hex digits, two per byte");
    Print("hex", EncodeRingTone(bytes));
  } else if (command == "bitmap" && needs(2)) {
    int rows = 0;
    if (!ParseNumber(pos[1], rows)) return Fail("bitmap takes an image file and a number of rows");
    PixelGrid grid;
    std::string error;
    if (!LoadPixelGrid(pos[0], grid, error)) return Fail("cannot read the picture " + pos[0] + ": " + error);
    Print("size", std::to_string(grid.width) + "x" + std::to_string(grid.height));
    Print("hex", BitmapToHex(grid, rows));
  } else if (command == "file-hex" && needs(1)) {
    std::string bytes;
    if (platform::ReadRegularFile(pos[0], bytes, platform::Links::Follow) != platform::ReadResult::Ok)
      return Fail("cannot open " + pos[0]);
    Print("hex", TextToHex(bytes));
  } else {
    return Fail(std::string("bad command or arguments\n") + kUsage);
  }
  return 0;
}
