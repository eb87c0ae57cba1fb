#pragma once
// Small helpers shared by the internet tests.
#include <fstream>
#include <sstream>
#include <string>

#include "common/session_log.h"
#include "tests/support/test_support.h"

// The whole session log of the current ApplicationDir.
inline std::string ReadSessionLog() {
  std::ifstream in(SessionLogPath(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A loopback port where nothing listens.
inline int RefusedPort() { return testsupport::FreeLoopbackPort(); }
