// A run that finds the Outbox pass lock taken (another process's pass, or a
// phone synchronisation talking to the phone) waits for it only a bounded
// time, then gives up with its reason; its message stays queued for the
// process that holds the Outbox, and the run says so (exit 4, never "not
// sent", which would invite a second send).
#include "engine/queue/pass_lock.h"
#include "tests/app/app_fixture.h"

TEST_F(AppTest, ARunWaitingForThePassLockGivesUpAfterItsBoundAndLeavesItsMessageQueued) {
  dir_->Write("velmira.ini", "[Settings]\r\nPassLockWaitMs=1500\r\n");
  {
    const OutboxPassLock synchronisation(ApplicationDir);
    ASSERT_TRUE(synchronisation.Held());
    const Outcome outcome = RunCaptured({"SMST", "[SMS:+1]", "first"}, Environment());
    EXPECT_EQ(outcome.exitCode, 4) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("velmira: queued, not sent yet: it still waits in the Outbox, and the run that "
                                "sends now sends it later (do not send it again)",
                                0),
              0u)
        << outcome.err;
    EXPECT_NE(Log().find("Gave up after 1500 ms waiting for another run's send or a phone synchronisation"),
              std::string::npos)
        << Log();
    EXPECT_TRUE(SendRequests().empty());
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Sent, msQueued);
  }
  EXPECT_EQ(Run({"SMST", "[SMS:+2]", "second"}), 0);
  EXPECT_EQ(SendRequests().size(), 2u);
}
