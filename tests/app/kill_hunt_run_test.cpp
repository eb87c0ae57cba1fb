// Runs killed at random moments of their sends, one after another, over one
// store and one gateway: afterwards every message reached the gateway
// exactly once, or is filed "may have been sent" where the gateway had it;
// none is lost or sent twice. VELMIRA_KILL_HUNT sets the number of kills
// (a short hunt by default).
#include <signal.h>

#include <cstdlib>
#include <random>

#include "tests/app/app_fixture.h"

TEST_F(AppTest, RunsKilledAtRandomMomentsSendEachMessageOnceOrSayItMayHaveBeenSent) {
  const char* wanted = std::getenv("VELMIRA_KILL_HUNT");
  const int kills = wanted ? std::max(1, std::atoi(wanted)) : 24;
  const unsigned seed = static_cast<unsigned>(std::random_device{}());
  std::mt19937 random(seed);
  // The gateway answers after a while, so kills land before, during and
  // after the hand-over; the spacing between requests is waited out too.
  testpeers::HttpReply slow{200, "ID=1"};
  slow.delayMs = 400;
  SetGatewayReply(slow);
  int next = 0;
  for (int k = 0; k < kills; ++k) {
    auto run = Start({"SMST", "[SMS:+" + std::to_string(100 + next) + "]", "m" + std::to_string(next)}, Environment(1));
    ++next;
    QThread::msleep(std::uniform_int_distribution<int>(0, 2000)(random));
    ::kill(static_cast<pid_t>(run->processId()), SIGKILL);
    run->waitForFinished();
  }
  // The last run sends what is left.
  ASSERT_EQ(Run({"SMST", "[SMS:+" + std::to_string(100 + next) + "]", "m" + std::to_string(next)}, 1), 0)
      << "seed " << seed;
  ++next;
  const auto requests = SendRequests();
  const auto messages = Messages();
  int sent = 0, mayHave = 0, notQueued = 0, markedNotReached = 0;
  for (const auto& m : messages) {
    const std::string to = "to=%2B" + m.Recipient.substr(6, 3);
    const auto reached = std::count_if(requests.begin(), requests.end(),
                                       [&](const std::string& r) { return r.find(to) != std::string::npos; });
    if (m.Sent == msSent) {
      ++sent;
      EXPECT_EQ(reached, 1) << m.Recipient << " seed " << seed;
    } else if (m.Sent == msMayHaveBeenSent) {
      ++mayHave;
      // Never twice. A kill between the mark and the request's first byte
      // leaves one the gateway never had: on the safe side, and counted.
      EXPECT_LE(reached, 1) << m.Recipient << " seed " << seed << ": " << m.Receipt;
      if (reached == 0) ++markedNotReached;
    } else {
      ++notQueued;
      ADD_FAILURE() << m.Recipient << " left in state " << m.Sent << " seed " << seed;
    }
  }
  // Runs killed before they queued leave no record and send nothing.
  EXPECT_EQ(requests.size() + markedNotReached, messages.size()) << "seed " << seed;
  std::printf("kill hunt: %d kills, %zu messages queued, %d sent once, %d may have been sent (%d of them never reached the gateway), %d other, seed %u\n",
              kills, messages.size(), sent, mayHave, markedNotReached, notQueued, seed);
}
