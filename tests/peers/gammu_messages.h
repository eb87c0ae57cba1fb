#pragma once
// Messages for the simulated phone's storages, encoded by python-gammu
// (tests/peers/gammu_phone_messages.py run with Debian's python3).
#include <string>
#include <vector>

namespace peers {

struct SmsSpec {
  // "Inbox": an SMS-DELIVER; "Sent": an SMS-SUBMIT; "StatusReport": an
  // SMS-STATUS-REPORT for the number, stamped twice with stamp
  std::string folder = "Inbox";
  std::string number = "";
  std::string text = "";  // UTF-8; a long one becomes concatenated parts
  bool unicode = false;
  bool flash = false;
  std::string stamp = "20240301102030";  // the centre's time stamp of a DELIVER
  // Not empty: 8-bit data of these octets (hex) in place of the text, after
  // the user data header udh (hex, its length octet first; "" for none).
  std::string data = "";
  std::string udh = "";
};

// The PDUs of each message, one per part. Throws std::runtime_error when
// gammu cannot be run.
std::vector<std::vector<std::string>> EncodeWithGammu(const std::vector<SmsSpec>& messages);

}  // namespace peers
