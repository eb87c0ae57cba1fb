/*
 * Reads the centre's result for one sent frame out of the bytes received so far. FindUcpResult
 * walks each STX to ETX span, and ReadResult checks that span's checksum, LEN and fields against
 * the awaited TRN and operation. UcpRefusalReason turns a refusal into text, using UcpErrorName
 * when the centre sent no text of its own.
 */
#include "engine/centres/ucp_reply.h"

#include <vector>

#include "common/text_helpers.h"
#include "engine/centres/ucp_frame.h"

namespace {

constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;
constexpr size_t kMostReasonChars = 160;

bool Digits(const std::string& s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '/')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// One frame's content (between STX and ETX) read as a result.
UcpResult ReadResult(const std::string& content, const std::string& trn,
                     const std::string& operation) {
  UcpResult none;
  // The span must hold at least 3 characters and start with a two-digit TRN; checked drops the two
  // trailing checksum characters.
  if (content.size() < 3 || !Digits(content.substr(0, 2), 2)) return none;
  const std::string checked = content.substr(0, content.size() - 2);
  // Received checksum digits are upper-cased first, so lower-case hex from the centre is still
  // accepted.
  if (checked.back() != '/' || UpperText(content.substr(content.size() - 2)) != Checksum8Hex(checked))
    return none;
  // Example: "01/00019/R/01/A//" plus two checksum digits is 19 characters, matching LEN 00019,
  // and splits into seven pieces with an empty EC and an empty trailing piece.
  const std::vector<std::string> f = Fields(checked);
  // TRN, LEN, "R", OT, "A" or "N", at least one more field, and the empty
  // piece after the last "/".
  if (f.size() < 7 || !Digits(f[1], 5) || std::stoul(f[1]) != content.size()) return none;
  if (f[0] != trn || f[2] != "R" || f[3] != operation) return none;
  UcpResult r;
  // Any field other than "A" or "N" leaves kind at kNone, so FindUcpResult keeps looking.
  if (f[4] == "A") {
    r.kind = UcpResult::Kind::kAccepted;
  } else if (f[4] == "N") {
    r.kind = UcpResult::Kind::kRefused;
    r.errorCode = BlankControlChars(f[5]);
    // With exactly seven pieces, f[6] is the empty piece after the last "/", so an SM text exists
    // only when there are more.
    if (f.size() > 7) r.errorText = BlankControlChars(f[6]);
  }
  return r;
}

}  // namespace

UcpResult FindUcpResult(const std::string& received, const std::string& trn,
                        const std::string& operation) {
  size_t at = 0;
  for (;;) {
    const size_t stx = received.find(kSTX, at);
    if (stx == std::string::npos) return {};
    const size_t etx = received.find(kETX, stx + 1);
    // With no ETX yet, the frame is still arriving, and kNone lets the caller retry with more
    // bytes.
    if (etx == std::string::npos) return {};
    // A later STX before the ETX starts the frame; what came before it was noise.
    const size_t restart = received.find(kSTX, stx + 1);
    if (restart != std::string::npos && restart < etx) {
      at = restart;
      continue;
    }
    const UcpResult r = ReadResult(received.substr(stx + 1, etx - stx - 1), trn, operation);
    if (r.kind != UcpResult::Kind::kNone) return r;
    // A span that fails any check is skipped, and the search resumes after its ETX.
    at = etx + 1;
  }
}

std::string UcpErrorName(const std::string& code) {
  static const char* const names[] = {
      nullptr,
      "Checksum error",
      "Syntax error",
      "Operation not supported by system",
      "Operation not allowed",
      "Call barring active",
      "AdC invalid",
      "Authentication failure",
      "Legitimisation code for all calls failure",
  };
  if (!Digits(code, 2)) return "";
  // Index 0 of names is never reached, since only 1 to 8 index the table.
  const int n = (code[0] - '0') * 10 + (code[1] - '0');
  if (n >= 1 && n <= 8) return names[n];
  switch (n) {
    case 23: return "Message type not supported by system";
    case 24: return "Message too long";
    case 26: return "Message type not valid for the pager type";
    default: return "";
  }
}

std::string UcpRefusalReason(const UcpResult& result) {
  std::string text = result.errorText;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) text = UcpErrorName(result.errorCode);
  // The text is cut to 160 characters and "..." is appended; the error code is capped separately
  // at 8.
  if (text.size() > kMostReasonChars) text = text.substr(0, kMostReasonChars) + "...";
  std::string code = result.errorCode.substr(0, 8);
  if (code.empty()) return text;
  // When both the code and the text are empty, the result is the empty text.
  return text.empty() ? code : code + " (" + text + ")";
}
