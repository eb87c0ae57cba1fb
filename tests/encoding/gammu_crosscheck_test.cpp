// The encoders against an independent implementation: python-gammu and the
// gammu command line. A missing peer fails here; it is never skipped.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

TEST(GammuCrossCheck, DecoderSeptetsRingTonesAndBitmapsAgreeWithGammu) {
  const std::string script = testsupport::SourceDir() + "/tests/peers/gammu_crosscheck.py";
  const std::string codec = testsupport::BuildDir() + "/tools/velmira-codec";
  std::string output;
  const int status = testsupport::RunProgram({testsupport::kSystemPython, script, codec}, "", &output, 240000);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find(" checks passed, 0 failed"), std::string::npos) << output;
}

}  // namespace
