// The spacing between two uses of a link: what a use owes the next one, how
// owed pauses add up, and the state file that a later run reads. A fake
// clock that only moves when a wait sleeps: no test waits for real.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/link_spacing.h"
#include "platform/core/profile_file.h"
#include "platform/wait.h"
#include "storage/records.h"
#include "tests/engine/internet/inet_test_util.h"
#include "tests/support/test_support.h"

namespace {

class LinkSpacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockHooks([this] { return clock_; }, [this](int ms) {
      clock_ += ms;
      slept_ += ms;
    });
    platform::SetPauseScale(1);
    link_spacing::TakeUsed();
  }
  void TearDown() override {
    platform::SetClockHooks(nullptr, nullptr);
    platform::SetPauseScale(1);
    AppTerminating = false;
    SystemConfig = TSystemConfig{};
  }
  std::string State() const { return dir_.Read(link_spacing::kStateFile); }

  testsupport::TempDir dir_;
  int64_t clock_ = 1000000;
  int64_t slept_ = 0;
};

}  // namespace

TEST_F(LinkSpacingTest, OwedPausesAddUpAfterTheUseAndFadeWithTime) {
  struct Step {
    int64_t at;    // clock, relative to the start
    int owe;       // ms owed at that moment (0: none)
    int64_t remaining;  // what is owed right after the step
  };
  struct Case {
    const char* name;
    double scale;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"one pause fades", 1, {{0, 5000, 5000}, {4000, 0, 1000}, {5000, 0, 0}, {9000, 0, 0}}},
      {"a second pause comes after the first",
       1,
       {{0, 5000, 5000}, {100, 1000, 5900}, {4100, 3000, 4900}, {9000, 0, 0}}},
      {"a pause owed when nothing is left counts from then",
       1,
       {{0, 200, 200}, {500, 1000, 1000}, {1499, 0, 1}, {1500, 0, 0}}},
      {"scaled", 0.5, {{0, 5000, 2500}, {100, 1000, 2900}, {3000, 0, 0}}},
      {"scaled to nothing", 0, {{0, 5000, 0}, {1, 1000, 0}}},
  };
  SystemConfig.MultipleMsgsDelay = 2;  // the 3000 ms below: the delay between serial sends
  int n = 0;
  for (const Case& c : cases) {
    platform::SetPauseScale(c.scale);
    const std::string link = link_spacing::PortKey("/dev/ttyS" + std::to_string(n++));
    const int64_t start = clock_;
    for (const Step& s : c.steps) {
      clock_ = start + s.at;
      if (s.owe) link_spacing::Owe(link, static_cast<uint32_t>(s.owe));
      EXPECT_EQ(link_spacing::Remaining(link), s.remaining) << c.name << " at " << s.at;
    }
  }
}

TEST_F(LinkSpacingTest, TheNextUseWaitsOutExactlyWhatIsOwedAndOnlyOnItsOwnLink) {
  const std::string phone = link_spacing::PortKey("/dev/ttyUSB0");
  const std::string gateway = link_spacing::HostKey("gw.example/send?x=1");
  link_spacing::WaitForTurn(phone);  // nothing owed yet
  EXPECT_EQ(slept_, 0);
  link_spacing::Owe(phone, 5000);
  link_spacing::Owe(gateway, 200);
  clock_ += 150;
  link_spacing::WaitForTurn(gateway);
  EXPECT_EQ(slept_, 50);
  link_spacing::WaitForTurn(phone);
  EXPECT_EQ(slept_, 50 + 4800);
  link_spacing::WaitForTurn(phone);  // paid: no second wait
  EXPECT_EQ(slept_, 4850);
  EXPECT_EQ(link_spacing::TakeUsed(), (std::vector<std::string>{phone, gateway}));
  EXPECT_TRUE(link_spacing::TakeUsed().empty());
}

TEST_F(LinkSpacingTest, QuittingEndsAWaitEarly) {
  const std::string link = link_spacing::PortKey("/dev/ttyUSB0");
  link_spacing::Owe(link, 5000);
  platform::SetClockHooks([this] { return clock_; }, [this](int ms) {
    clock_ += ms;
    slept_ += ms;
    AppTerminating = slept_ >= 100;
  });
  link_spacing::WaitForTurn(link);
  EXPECT_EQ(slept_, 100);
}

// A later run reads what an earlier one stored; what it cannot trust (another
// boot, a damaged entry, an end too far ahead) never makes it wait longer.
TEST_F(LinkSpacingTest, ALaterRunReadsTheStateFile) {
  const std::string link = link_spacing::PortKey("Direct to COM=1 [x]");
  link_spacing::Owe(link, 5000);
  link_spacing::Owe(link, 1000);
  const std::string stored = State();
  EXPECT_NE(stored.find("[Boot]"), std::string::npos) << stored;
  EXPECT_NE(stored.find("port:Direct%20to%20COM%3D1%20%5Bx%5D=1000000 6000\r\n"), std::string::npos)
      << stored;
  platform::FlushProfileCache();  // as a process that never saw the writes
  clock_ += 2000;
  EXPECT_EQ(link_spacing::Remaining(link), 4000);

  struct Case {
    const char* name;
    std::string value;  // the stored entry, after the boot of this machine
    bool otherBoot;
    int64_t remaining;
  };
  const std::string entry = "port:Direct%20to%20COM%3D1%20%5Bx%5D";
  const std::vector<Case> cases = {
      {"as stored", "1000000 6000", false, 4000},
      {"another boot", "1000000 6000", true, 0},
      {"damaged", "soon", false, 0},
      {"negative", "1000000 -6000", false, 0},
      {"an end far ahead", "90000000 6000", false, 6000},
  };
  for (const Case& c : cases) {
    platform::ProfileFile file(dir_.File(link_spacing::kStateFile));
    ASSERT_TRUE(file.WriteString("Links", entry, c.value));
    if (c.otherBoot) {
      ASSERT_TRUE(file.WriteString("Boot", std::string("Id"), std::string("another")));
    }
    EXPECT_EQ(link_spacing::Remaining(link), c.remaining) << c.name;
    if (c.otherBoot) {
      // The next use starts the file afresh for this boot.
      link_spacing::Owe(link, 100);
      EXPECT_EQ(link_spacing::Remaining(link), 100);
      EXPECT_EQ(State().find("another"), std::string::npos);
    }
  }
}

// A damaged file never owes a link more than the program can owe it, and a
// wait longer than a second says in the log what it is for.
TEST_F(LinkSpacingTest, WhatIsOwedIsCappedAtTheLongestPauseAndLongWaitsAreLogged) {
  const std::string phone = link_spacing::PortKey("/dev/ttyUSB0");
  const std::string gateway = link_spacing::HostKey("https://gw.example/send");
  link_spacing::Owe(phone, 100);  // writes this boot's state file
  struct Case {
    const char* name;
    std::string link, entry, value;
    int delaySeconds;  // MultipleMsgsDelay
    int64_t remaining;
  } cases[] = {
      {"a port, 15 s owed", phone, "port:/dev/ttyUSB0", "1000000 15000", 0, 5000 + 1000 + 1000},
      {"a port, days owed", phone, "port:/dev/ttyUSB0", "1000000 999999999999", 0, 7000},
      {"a port with a longer delay", phone, "port:/dev/ttyUSB0", "1000000 15000", 10, 15000},
      {"a gateway host", gateway, "https://gw.example:443", "1000000 15000", 0, 200 + 1000},
      {"within the longest pause", phone, "port:/dev/ttyUSB0", "1000000 6000", 0, 6000},
  };
  for (const Case& c : cases) {
    SystemConfig.MultipleMsgsDelay = c.delaySeconds;
    ASSERT_TRUE(platform::ProfileFile(dir_.File(link_spacing::kStateFile)).WriteString("Links", c.entry, c.value));
    EXPECT_EQ(link_spacing::Remaining(c.link), c.remaining) << c.name;
  }

  SystemConfig.MultipleMsgsDelay = 0;
  ASSERT_TRUE(platform::ProfileFile(dir_.File(link_spacing::kStateFile))
                  .WriteString("Links", "port:/dev/ttyUSB0", std::to_string(clock_) + " 15000"));
  link_spacing::WaitForTurn(phone);
  EXPECT_EQ(slept_, 7000);
  EXPECT_NE(ReadSessionLog().find("waiting 7.0 s before the next use of /dev/ttyUSB0"), std::string::npos)
      << ReadSessionLog();
  // A second or less goes unmentioned.
  link_spacing::Owe(gateway, 1000);
  link_spacing::WaitForTurn(gateway);
  EXPECT_EQ(slept_, 8000);
  EXPECT_EQ(ReadSessionLog().find("gw.example"), std::string::npos);
}

// An entry dated ahead of the clock (a damaged file) holds the next use for
// its capped time once: the pass and then the sender on the same port do
// not both wait it out.
TEST_F(LinkSpacingTest, AnEntryDatedAheadIsWaitedOutOnceNotAtEveryUse) {
  const std::string phone = link_spacing::PortKey("/dev/ttyUSB0");
  link_spacing::Owe(phone, 100);  // writes this boot's state file
  clock_ += 100;
  ASSERT_TRUE(platform::ProfileFile(dir_.File(link_spacing::kStateFile))
                  .WriteString("Links", "port:/dev/ttyUSB0", std::to_string(clock_ + 3600000) + " 15000"));
  slept_ = 0;
  link_spacing::WaitForTurn(phone);  // the pass, before the record
  link_spacing::WaitForTurn(phone);  // the phone sender, before its port
  EXPECT_EQ(slept_, 7000);
  const std::string log = ReadSessionLog();
  const size_t first = log.find("waiting 7.0 s before the next use of /dev/ttyUSB0");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("waiting", first + 1), std::string::npos) << log;
  EXPECT_EQ(link_spacing::Remaining(phone), 0);
}

// Inside a batch the owed pauses hold for this process at once and reach the
// file together when the outermost batch ends.
TEST_F(LinkSpacingTest, ABatchStoresWhatItsLinksAreOwedOnceAtItsEnd) {
  const std::string phone = link_spacing::PortKey("/dev/ttyUSB0");
  const std::string gateway = link_spacing::HostKey("gw.example/send");
  {
    link_spacing::Batch outer;
    {
      link_spacing::Batch inner;
      link_spacing::Owe(phone, 5000);
      link_spacing::Owe(gateway, 200);
    }
    link_spacing::Owe(phone, 1000);
    EXPECT_EQ(link_spacing::Remaining(phone), 6000);
    EXPECT_EQ(State(), "");  // nothing stored yet
  }
  EXPECT_NE(State().find("port:/dev/ttyUSB0=1000000 6000\r\n"), std::string::npos) << State();
  EXPECT_NE(State().find("http://gw.example:80=1000000 200\r\n"), std::string::npos) << State();
  platform::FlushProfileCache();
  EXPECT_EQ(link_spacing::Remaining(phone), 6000);
}

TEST_F(LinkSpacingTest, LinksAreNamedByPortOrBySchemeHostAndPort) {
  struct Case {
    std::string url, key;
  };
  const std::vector<Case> cases = {
      {"gw.example/send?to=1", "http://gw.example:80"},
      {"http://GW.example/a", "http://gw.example:80"},
      {"HTTPS://Api.Example.com:8443/x?y", "https://api.example.com:8443"},
      {"https://api.example.com/x", "https://api.example.com:443"},
      {"127.0.0.1:8765/send", "http://127.0.0.1:8765"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(link_spacing::HostKey(c.url), c.key) << c.url;
  }
  EXPECT_EQ(link_spacing::PortKey("/dev/ttyUSB0"), "port:/dev/ttyUSB0");
  EXPECT_NE(link_spacing::PortKey("/dev/ttyUSB0"), link_spacing::PortKey("/dev/ttyUSB1"));
}
