/*
 * Runs the built velmira-codec program as a child process and checks what it prints and the status
 * it exits with. Codec() joins the build directory to the tool's path. Each check hands RunProgram
 * an argument list, the text for standard input and a string that receives the output, and
 * compares the returned status. A status of 0 means the input was read, 1 means a PDU was
 * incomplete, and 2 means the arguments were refused, in which case nothing is printed.
 */
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

std::string Codec() { return testsupport::BuildDir() + "/tools/velmira-codec"; }

TEST(CodecTool, PrintsKeyValueLinesAndRefusesBadInput) {
  std::string out;
  // The PDU is passed as an argument, so standard input stays empty. The checks use find because
  // decode also prints lines that this test does not pin.
  ASSERT_EQ(testsupport::RunProgram({Codec(), "decode", "--charset", "1",
                                     "00040b915155100099f90000422141315154400ae8329bfd4697d9ec37"},
                                    "", &out),
            0);
  EXPECT_NE(out.find("number: +15550100999\n"), std::string::npos) << out;
  EXPECT_NE(out.find("timestamp: 20241214131545\n"), std::string::npos) << out;
  EXPECT_NE(out.find("text: hellohello\n"), std::string::npos) << out;

  // Three input bytes become two characters: 0041 is A, and 0410 is the letter that code page 1251
  // holds.
  ASSERT_EQ(testsupport::RunProgram({Codec(), "to-phone", "--charset", "6", "A\xD0\x90"}, "", &out), 0);
  EXPECT_EQ(out, "hex: 00410410\ncount: 2\n");  // UTF-8 А enters as the code page 1251 byte

  // The refused inputs are a non-hex digit, an odd count of digits, a count that is no number, an
  // unknown command, a file that cannot be read and an option with no value. Each must exit with
  // 2.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"decode", "0G"}, {"decode", "123"}, {"unpack", "41", "x"}, {"frobnicate"},
        {"bitmap", "/nonexistent/picture.gif", "28"}, {"to-phone", "--charset"}}) {
    std::vector<std::string> argv{Codec()};
    argv.insert(argv.end(), bad.begin(), bad.end());
    // bad[0] names the command in a failure message, because several rows share one.
    EXPECT_EQ(testsupport::RunProgram(argv, "", &out), 2) << bad[0];
  }
}

TEST(CodecTool, DecodeReadsTheTypeFromThePduAndOwnsUpToShortInput) {
  const std::string deliver = "00040b915155100099f90000422141315154400ae8329bfd4697d9ec37";
  const std::string submit = "0011000B915155100099F90000AA05E8329BFD06";
  // The fields are the label shown on failure, the arguments after the program path, the standard
  // input, the expected status and the whole expected output.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    std::string out;
  } cases[] = {
      {"a SUBMIT without --folder, no time stamp", {"decode", submit}, "", 0,
       "type: SMS-SUBMIT\nnumber: +15550100999\ncoding: 00\nheader: no\ntext-hex: 68656C6C6F\ntext: hello\n"},
      {"the folder overrides", {"decode", "--folder", "Inbox", deliver}, "", 0,
       "type: SMS-DELIVER\nnumber: +15550100999\ntimestamp: 20241214131545\ncoding: 00\nheader: no\n"
       "text-hex: 68656C6C6F68656C6C6F\ntext: hellohello\n"},
      {"user data cut short", {"decode", submit.substr(0, submit.size() - 2)}, "", 1, ""},
      {"cut inside the address", {"decode", "00040b9151"}, "", 1, ""},
      {"a status report carries no text",
       {"decode", "0791947101670000062A0C91947110111111213040506070002130405060700000"}, "", 1, ""},
      {"PDUs on standard input", {"decode"}, submit + "\n\n" + deliver + "\r\n", 0, ""},
      {"one of them incomplete", {"decode"}, submit + "\n0004\n", 1, ""},
      {"a character set out of range", {"decode", "--charset", "99", submit}, "", 2, ""},
      {"an unknown folder", {"decode", "--folder", "Outbox", submit}, "", 2, ""},
      {"the version", {"--version"}, "", 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{Codec()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string out;
    EXPECT_EQ(testsupport::RunProgram(argv, c.input, &out), c.exitCode) << c.name;
    // An empty out means the output is not compared, so rows that only check the status leave it
    // empty.
    if (!c.out.empty()) {
      EXPECT_EQ(out, c.out) << c.name;
    }
    // A refused command line must print nothing, not even partial key-value lines.
    if (c.exitCode == 2) {
      EXPECT_EQ(out, "") << c.name;
    }
  }
  std::string out;
  // Two PDUs on standard input give two blocks separated by one empty line, in input order. The
  // SUBMIT block starts at offset 0.
  testsupport::RunProgram({Codec(), "decode"}, submit + "\n\n" + deliver + "\n", &out);
  EXPECT_EQ(out.find("type: SMS-SUBMIT"), 0u) << out;
  EXPECT_NE(out.find("text: hello\n\ntype: SMS-DELIVER\n"), std::string::npos) << out;
  testsupport::RunProgram({Codec(), "--version"}, "", &out);
  // rfind with position 0 tests only the prefix, so any version text may follow the name.
  EXPECT_EQ(out.rfind("velmira-codec ", 0), 0u) << out;
}

}  // namespace
