/*
 * Parses and answers UCP frames for a simulated SMS centre. NextUnit cuts the stream into STX..ETX
 * frames and the loose bytes between them. ParseUcpFrame checks framing, checksum, header, length
 * and the fields of operations 01 and 51. OnUnit records each frame with its parse under mutex_
 * and answers by answer_: silence, scripted bytes, or a UcpResultFrame that is positive for kAck,
 * a NACK with the parse error code for an invalid frame, and NACK 07 otherwise.
 */
#include "tests/peers/ucp_centre.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>

namespace peers {
namespace {

constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;

// Field names of the submit operations, in their order on the line.
const std::vector<std::string> kOp01Fields = {"AdC", "OAdC", "AC", "MT", "AMsg"};
// 33 names. ParseUcpFrame checks MT at index 18, Msg at 20 and XSer at 30.
const std::vector<std::string> kOp51Fields = {
    "AdC",  "OAdC", "AC",  "NRq",  "NAdC", "NT",   "NPID", "LRq",   "LRAd",  "LPID",  "DD",
    "DDT",  "VP",   "RPID", "SCTS", "Dst",  "Rsn",  "DSCTS", "MT",   "NB",    "Msg",   "MMS",
    "PR",   "DCs",  "MCLs", "RPI",  "CPg",  "RPLy", "OTOA", "HPLMN", "XSer", "RES4", "RES5"};

bool AllDigits(const std::string& s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The empty string passes, so an empty Msg, AMsg or XSer counts as hex.
bool Hex(const std::string& s) {
  if (s.size() % 2) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::vector<std::string> SplitSlash(const std::string& s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == '/') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // "a//b/" splits into "a", "", "b", "": empty fields are kept, and a trailing slash leaves one
  // last empty part.
  parts.push_back(cur);  // what follows the last "/": must be empty
  return parts;
}

UcpParsedFrame Fail(UcpParsedFrame f, const std::string& error, const std::string& code) {
  f.valid = false;
  f.error = error;
  f.errorCode = code;
  return f;
}

unsigned Sum(const std::string& s) {
  unsigned sum = 0;
  for (unsigned char c : s) sum += c;
  return sum & 0xFF;
}

std::string Checksum(const std::string& s) {
  char out[3];
  std::snprintf(out, sizeof out, "%02X", Sum(s));
  return out;
}

}  // namespace

UcpParsedFrame ParseUcpFrame(const std::string& frame) {
  UcpParsedFrame f;
  if (frame.size() < 2 || frame.front() != kSTX || frame.back() != kETX)
    return Fail(f, "no STX/ETX", "02");
  const std::string inner = frame.substr(1, frame.size() - 2);
  // 16 is the shortest inner text that holds a header: TRN 2 + '/' + length 5 + '/' + kind 1 + '/'
  // + operation 2 + '/' + checksum 2.
  if (inner.size() < 16) return Fail(f, "too short", "02");
  const std::string checked = inner.substr(0, inner.size() - 2);
  const std::string sent = inner.substr(inner.size() - 2);
  // The last two characters before ETX are the checksum, which covers every byte of inner before
  // them, slashes included, modulo 256.
  if (!Hex(sent) || std::strtoul(sent.c_str(), nullptr, 16) != Sum(checked))
    return Fail(f, "checksum " + sent + " instead of " + Checksum(checked), "01");

  std::vector<std::string> parts = SplitSlash(checked);
  // The checked text must end in '/', so the last part is empty; it is dropped, leaving TRN,
  // length, kind, operation and the fields.
  if (parts.size() < 5 || !parts.back().empty()) return Fail(f, "header", "02");
  parts.pop_back();
  f.trn = parts[0];
  f.kind = parts[2];
  f.operation = parts[3];
  if (!AllDigits(f.trn, 2) || !AllDigits(parts[1], 5) || (f.kind != "O" && f.kind != "R") ||
      !AllDigits(f.operation, 2))
    return Fail(f, "header", "02");
  // The length field counts everything between STX and ETX, checksum included.
  if (std::strtoul(parts[1].c_str(), nullptr, 10) != inner.size())
    return Fail(f, "length " + parts[1] + " instead of " + std::to_string(inner.size()), "02");
  f.fields.assign(parts.begin() + 4, parts.end());

  // A result frame ("R") passes the header checks but is refused here.
  if (f.kind != "O") return Fail(f, "not an operation", "02");
  if (f.operation == "01") {
    if (f.fields.size() != kOp01Fields.size())
      return Fail(f, "operation 01 with " + std::to_string(f.fields.size()) + " fields", "02");
    // MT must be 2 or 3, and AMsg must be hex only when MT is 3.
    if (f.fields[3] != "2" && f.fields[3] != "3") return Fail(f, "message type", "02");
    if (f.fields[3] == "3" && !Hex(f.fields[4])) return Fail(f, "AMsg not hex", "02");
  } else if (f.operation == "51") {
    if (f.fields.size() != kOp51Fields.size())
      return Fail(f, "operation 51 with " + std::to_string(f.fields.size()) + " fields", "02");
    const std::string& mt = f.fields[18];
    if (mt != "2" && mt != "3" && mt != "4") return Fail(f, "message type", "02");
    if (mt != "2" && !Hex(f.fields[20])) return Fail(f, "Msg not hex", "02");
    if (!Hex(f.fields[30])) return Fail(f, "XSer not hex", "02");
  } else {
    // Error codes: 01 for the checksum, 02 for framing, header and fields, 03 for an unsupported
    // operation.
    return Fail(f, "operation " + f.operation + " not supported", "03");
  }
  f.valid = true;
  return f;
}

std::string UcpField(const UcpParsedFrame& frame, const std::string& name) {
  // Every operation other than 01 uses the 51 list. An unknown name, or a field beyond those the
  // frame has, gives "".
  const auto& names = frame.operation == "01" ? kOp01Fields : kOp51Fields;
  for (size_t i = 0; i < names.size() && i < frame.fields.size(); ++i)
    if (names[i] == name) return frame.fields[i];
  return "";
}

std::string UcpResultFrame(const std::string& trn, const std::string& operation, bool positive,
                           const std::string& errorCode, const std::string& text) {
  std::string data;
  if (positive)
    data = operation == "01" ? "A//" : "A///";  // ACK, (MVP,) SM
  else
    data = "N/" + errorCode + "/" + text + "/";  // NACK, EC, SM
  const std::string tail = "/R/" + operation + "/" + data;
  char len[6];
  // The 6 covers the first '/' and the five length digits, and the 2 covers the checksum. For
  // example, a positive 01 result with TRN "05" has tail "/R/01/A//" of 9 characters, giving
  // 2+6+9+2 = 19 and "00019".
  std::snprintf(len, sizeof len, "%05zu", trn.size() + 6 + tail.size() + 2);
  const std::string checked = trn + "/" + len + tail;
  return std::string(1, kSTX) + checked + Checksum(checked) + std::string(1, kETX);
}

std::string UcpRawFrame(const std::string& checkedText, const std::string& checksum) {
  // An empty checksum argument means the correct one is computed; any other value is sent as
  // given.
  return std::string(1, kSTX) + checkedText + (checksum.empty() ? Checksum(checkedText) : checksum) +
         std::string(1, kETX);
}

size_t UcpCentre::NextUnit(const std::string& pending) {
  if (pending.empty()) return 0;
  if (pending[0] != kSTX) {
    const size_t stx = pending.find(kSTX);
    // Bytes before a STX become a unit of their own; with no STX at all, everything pending is
    // handed over at once.
    return stx == std::string::npos ? pending.size() : stx;  // loose bytes up to a frame
  }
  const size_t etx = pending.find(kETX);
  return etx == std::string::npos ? 0 : etx + 1;
}

void UcpCentre::OnUnit(const std::string& unit, PeerReply& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (unit.empty() || unit[0] != kSTX) {
    // Loose bytes are only collected for Loose(), never answered.
    loose_ += unit;
    return;
  }
  const UcpParsedFrame f = ParseUcpFrame(unit);
  frames_.push_back(f);
  raw_.push_back(unit);
  if (answer_ == Answer::kSilent) return;
  if (answer_ == Answer::kScripted) {
    reply.Send(script_);
    return;
  }
  // A frame that failed before its header was read has an empty trn and operation, so the reply
  // then uses TRN 00 and operation 01.
  const std::string trn = f.trn.empty() ? "00" : f.trn;
  const std::string op = f.operation.empty() ? "01" : f.operation;
  if (!f.valid)
    reply.Send(UcpResultFrame(trn, op, false, f.errorCode));
  else if (answer_ == Answer::kAck)
    reply.Send(UcpResultFrame(trn, op, true));
  else
    reply.Send(UcpResultFrame(trn, op, false, "07"));  // authentication failure
}

std::vector<UcpParsedFrame> UcpCentre::Frames() const {
  // Copies are returned under the lock, because OnUnit appends on the simulator's thread.
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

std::vector<std::string> UcpCentre::RawFrames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return raw_;
}

std::string UcpCentre::Loose() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loose_;
}

}  // namespace peers
