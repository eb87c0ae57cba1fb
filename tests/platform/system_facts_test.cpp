// Machine facts: the computer name and the volume id, and their replacement in tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>

#include "platform/system_facts.h"
#include "tests/support/test_support.h"

TEST(SystemFacts, RealAnswersAndReplacement) {
  char host[256] = {};
  // Passing one byte less than the buffer keeps the last byte zero, so the name ends in a
  // terminator even when it is cut.
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  // The expected name is the host name up to its first dot, in upper case.
  std::string expected = std::string(host).substr(0, std::string(host).find('.'));
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(platform::Facts().ComputerName(), expected);

  testsupport::TempDir a(false), b(false);
  // Both temporary folders sit on one filesystem, so their volume ids must match.
  EXPECT_EQ(platform::Facts().VolumeId(a.Path()), platform::Facts().VolumeId(b.Path()));  // one filesystem
  EXPECT_FALSE(platform::Facts().OsVersion().empty());

  struct Fixed : platform::SystemFacts {
    std::string ComputerName() override { return "PC1"; }
    uint32_t VolumeId(const std::string&) override { return 0x1234ABCD; }
    std::string OsVersion() override { return "Test OS"; }
  } fixed;
  // The replacement answers until SetSystemFacts(nullptr), which brings the real answers back, as
  // the last check shows.
  platform::SetSystemFacts(&fixed);
  EXPECT_EQ(platform::Facts().ComputerName(), "PC1");
  EXPECT_EQ(platform::Facts().VolumeId("/"), 0x1234ABCDu);
  platform::SetSystemFacts(nullptr);
  EXPECT_EQ(platform::Facts().ComputerName(), expected);
}
