#pragma once
// The centre's result for a frame this program sent, read from the bytes
// that arrived after it. Pure functions.
#include <string>

struct UcpResult {
  enum class Kind { kNone, kAccepted, kRefused };
  Kind kind = Kind::kNone;
  std::string errorCode;  // a refusal's EC field
  std::string errorText;  // its SM field, control characters blanked
};

// The first well-formed result frame in `received` for the transaction and
// operation given: STX, TRN "/" LEN, "/R/", the operation, "/A/" or "/N/",
// its fields, the checksum, ETX; LEN and the checksum right. Everything else
// (line noise, broken frames, results of another transaction or operation)
// is passed over: kNone until such a result arrives.
UcpResult FindUcpResult(const std::string& received, const std::string& trn,
                        const std::string& operation);

// The meaning EMI gives an error code ("02": "Syntax error"); empty for a
// code it does not list.
std::string UcpErrorName(const std::string& code);

// "02 (Syntax error)": the code, and the centre's own text or else the
// code's meaning; what the centre sent, at most a line of it.
std::string UcpRefusalReason(const UcpResult& result);
