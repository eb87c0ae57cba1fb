#pragma once
// The kinds of message the program sends: stored in every message record,
// chosen by the command line and the windows, and encoded by the encoders.
#include <cstdint>

enum MsgType : int32_t {
  mtText = 1,
  mtFlash = 2,
  mtRingTone = 3,
  mtPicture = 4,
  mtLogo = 5,  // operator logo
  mtGroupLogo = 6,
  mtWAPDownload = 7,
};
