#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

std::string Codec() { return testsupport::BuildDir() + "/tools/velmira-codec"; }

TEST(CodecTool, PrintsKeyValueLinesAndRefusesBadInput) {
  std::string out;
  ASSERT_EQ(testsupport::RunProgram({Codec(), "decode", "--charset", "1",
                                     "00040b915155100099f90000422141315154400ae8329bfd4697d9ec37"},
                                    "", &out),
            0);
  EXPECT_NE(out.find("number: +15550100999\n"), std::string::npos) << out;
  EXPECT_NE(out.find("timestamp: 20241214131545\n"), std::string::npos) << out;
  EXPECT_NE(out.find("text: hellohello\n"), std::string::npos) << out;

  ASSERT_EQ(testsupport::RunProgram({Codec(), "to-phone", "--charset", "6", "A\xD0\x90"}, "", &out), 0);
  EXPECT_EQ(out, "hex: 00410410\ncount: 2\n");  // UTF-8 А enters as the code page 1251 byte

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"decode", "0G"}, {"decode", "123"}, {"unpack", "41", "x"}, {"frobnicate"},
        {"bitmap", "/nonexistent/picture.gif", "28"}, {"to-phone", "--charset"}}) {
    std::vector<std::string> argv{Codec()};
    argv.insert(argv.end(), bad.begin(), bad.end());
    EXPECT_EQ(testsupport::RunProgram(argv, "", &out), 2) << bad[0];
  }
}

}  // namespace
