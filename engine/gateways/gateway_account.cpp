/*
 * Builds an account key tied to this installation and uses it to query the maker's web gateway.
 * GetMachineID joins the computer name and the volume serial of ApplicationDir.
 * GetGatewayAccountKey wraps that identity in a prefix, its checksum and a suffix, scrambles the
 * bytes and hex-encodes them. Hosts, key pieces, the scramble table and the constant all come from
 * settings, and a malformed table or key piece falls back to its default. GetGatewayCredits sends
 * the key and stores the parsed count in GatewayCredits.
 */
#include "engine/gateways/gateway_account.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/globals.h"
#include "common/session_log.h"
#include "common/settings.h"
#include "common/text_helpers.h"
#include "encoding/pdu.h"
#include "engine/internet/inet_com.h"
#include "engine/centres/ucp_frame.h"
#include "platform/system_facts.h"

namespace gateway_settings {
std::string WebHost() { return SettingText(kWebHost, kWebHostDefault); }
std::string AccountHost() { return SettingText(kAccountHost, kAccountHostDefault); }
std::string FtpHost() { return SettingText(kFtpHost, kFtpHostDefault); }
std::string ClickatellHost() { return SettingText(kClickatellHost, kClickatellHostDefault); }
}  // namespace gateway_settings

namespace {

using namespace gateway_settings;

// A three-letter piece of the key; any other length would change the key's
// form, so the default stands in for it.
std::string KeyPiece(const char* name, const char* defaultValue) {
  const std::string value = SettingText(name, defaultValue);
  return value.size() == 3 ? value : std::string(defaultValue);
}

// Needs exactly 16 comma-separated items. Each item is trimmed of blanks and read by strtol with
// base 0, so it may be decimal, "0x" hex or leading-zero octal, and it must lie in 0..0xFFFF. One
// empty item or stray character fails the whole table, so "1, 2,,3" fails at its third item.
bool ParseTable(const std::string& text, std::vector<unsigned>& table) {
  table.clear();
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    char* end = nullptr;
    const long value = std::strtol(item.c_str(), &end, 0);
    if (item.empty() || *end != 0 || value < 0 || value > 0xFFFF) return false;
    table.push_back(static_cast<unsigned>(value));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return table.size() == 16;
}

// A setting that ParseTable rejects is replaced by kScrambleTableDefault.
std::vector<unsigned> ScrambleTableValues() {
  std::vector<unsigned> table;
  if (!ParseTable(SettingText(kScrambleTable, kScrambleTableDefault), table))
    ParseTable(kScrambleTableDefault, table);
  return table;
}

}  // namespace

// Zero-padded to 8 hex digits, so id 0x1234 gives "00001234".
std::string GetVolumeSerial(const std::string& root) {
  const uint32_t id = platform::Facts().VolumeId(root);
  if (id == 0) return "XXXXXXXX";  // the facts answer 0 when the system cannot tell
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(id));
  return digits;
}

// The name is cut or blank-padded to exactly 9 characters, so "PC" becomes "PC" plus seven blanks,
// then "@" and the serial.
std::string GetMachineID() {
  std::string name = platform::Facts().ComputerName();
  if (name.empty()) name = "COMPUTER";
  return PadTextRight(LeftText(name, 9), ' ', 9) + "@" + GetVolumeSerial(ApplicationDir);
}

// Each table entry plus the constant, kept to its low byte, makes one byte of the key. Each text
// byte is added to key[i % key.size()] modulo 256. For example, an entry of 0x0010 with constant
// 0x37 gives key byte 0x47, which turns 'A' (0x41) into 0x88.
std::string ScrambleText(const std::string& text) {
  const std::vector<unsigned> table = ScrambleTableValues();
  const unsigned constant = static_cast<unsigned>(
      SettingInt(kScrambleConstant, kScrambleConstantDefault));
  std::string key;
  for (unsigned entry : table) key += static_cast<char>((entry + constant) & 0xFF);
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned sum = static_cast<unsigned char>(text[i]) +
                         static_cast<unsigned char>(key[i % key.size()]);
    out[i] = static_cast<char>(sum & 0xFF);
  }
  return out;
}

// KeyPiece holds the prefix and suffix at 3 characters, so the layout of the plain text stays
// fixed. The key is registered as a secret before any caller can log or send it.
std::string GetGatewayAccountKey() {
  const std::string identity = GetMachineID();
  const std::string plain = KeyPiece(kAccountKeyPrefix, kAccountKeyPrefixDefault) + identity +
                            Checksum8Hex(identity) +
                            KeyPiece(kAccountKeySuffix, kAccountKeySuffixDefault);
  const std::string key = TextToHex(ScrambleText(plain));
  RegisterSecret(key);
  return key;
}

// Trailing CR and LF are stripped before the check. A reply that IsFloatText rejects sets
// GatewayCredits to 0.
void GetGatewayCredits(TINETCom& link) {
  const std::string key = GetGatewayAccountKey();
  const std::string url =
      "http://" + WebHost() + "/cgi-bin/sendsms.pl?action=GetCredits&password=" + key;
  std::string reply = link.GetURL(url, key);
  // The count may come with a line end after it.
  while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
  GatewayCredits = IsFloatText(reply) ? TextToInt(reply) : 0;
}

std::string GetDeliveryReports(TINETCom& link) {
  return link.GetURL("http://" + WebHost() + "/cgi-bin/ReturnSMSDeliveryReport.php");
}

// Both comparisons are exact and case-sensitive.
bool IsMakersGatewayService(const std::string& parameter1, const std::string& accessId) {
  return parameter1 == WebHost() && accessId == "kzqnet";
}
