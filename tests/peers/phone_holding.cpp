/*
 * Builds a PhoneScript whose stored messages are gammu-encoded: the parts of each SmsOnPhone go
 * into its storage at consecutive indexes, starting at its own index.
 */
#include "tests/peers/phone_holding.h"

namespace peers {

PhoneScript PhoneHolding(const std::vector<SmsOnPhone>& messages) {
  std::vector<SmsSpec> specs;
  for (const auto& m : messages) specs.push_back(m.spec);
  // pdus[i] holds the parts of message i.
  const auto pdus = EncodeWithGammu(specs);
  PhoneScript script;
  for (size_t i = 0; i < messages.size(); ++i)
    for (size_t part = 0; part < pdus[i].size(); ++part)
      script.memory.storages[messages[i].storage].push_back(
          {messages[i].index + static_cast<int>(part), messages[i].status, pdus[i][part]});
  return script;
}

}  // namespace peers
