#pragma once
// A simulated phone's script holding messages that gammu encodes, each in a
// storage at an index with a +CMGL status (a long one takes the indexes
// after it for its further parts).
#include <vector>

#include "tests/peers/gammu_messages.h"
#include "tests/peers/gsm_phone.h"

namespace peers {

struct SmsOnPhone {
  const char* storage;
  int index;
  int status;  // 0, 1 received; 2 stored unsent (a draft); 3 stored sent
  SmsSpec spec;
};

PhoneScript PhoneHolding(const std::vector<SmsOnPhone>& messages);

}  // namespace peers
