// A command-line run's parameters are message texts and recipients, never
// options of the toolkit: a text "-platform" neither ends the run nor loads
// anything.
#include "tests/app/app_fixture.h"

TEST_F(AppTest, ParametersThatLookLikeToolkitOptionsAreOnlyText) {
  struct Case {
    std::vector<std::string> args;
    std::string recipient, text;
  } cases[] = {
      {{"SMST", "[SMS:+4412345]", "-platform", "bogus"}, "[SMS:+4412345]", "-platform bogus"},
      {{"SMST", "-platformpluginpath", "/tmp"}, "-platformpluginpath", "/tmp"},
      {{"SMST", "[SMS:+4412345]", "-style", "x", "-reverse"}, "[SMS:+4412345]", "-style x -reverse"},
  };
  size_t count = 0;
  for (const auto& c : cases) {
    Run(c.args);  // the second names no address-book entry: it fails, but as a send
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), ++count) << c.text;
    EXPECT_EQ(messages.back().Recipient, c.recipient);
    EXPECT_EQ(messages.back().Message[0], c.text);
    EXPECT_NE(messages.back().Sent, msQueued) << c.text;
  }
}
