// The watchdog ends a process that a display server holds: after a close
// signal the program does not act on, with exit code 0; when a marked wait
// on a server outlives its deadline, with exit code 2 and the deadline's
// line. Each case runs in a process of its own (a death test), which it
// ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "platform/posix/signals.h"
#include "platform/posix/watchdog.h"

namespace {

// Waits as a thread caught in a server's wait does: signals come and go,
// and it waits on; a watchdog that fails leaves SIGALRM to end the case as
// a failure.
[[noreturn]] void WaitForGood() {
    ::alarm(10);
    for (;;) ::pause();
}

class WatchdogTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(WatchdogTest, EndsAProgramThatDoesNotActOnACloseSignal) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                posix::CatchCloseSignals();
                std::raise(signal);
                WaitForGood();
            },
            testing::ExitedWithCode(0), "^$");
    }
}

TEST_F(WatchdogTest, EndsAWaitOnAServerThatOutlivesItsDeadlineWithItsLine) {
    EXPECT_EXIT(
        {
            posix::AnswerDeadline deadline(
                posix::NoAnswerReason("the X display \":9\"", "opening the connection", 20), 20);
            WaitForGood();
        },
        testing::ExitedWithCode(2),
        "^tovik: the X display \":9\" did not answer within 20 ms \\(opening the connection\\)\n$");
}

TEST_F(WatchdogTest, CountsTheOuterDeadlineAgainOnceTheInnerOneWent) {
    EXPECT_EXIT(
        {
            posix::AnswerDeadline outer("the outer wait", 20);
            { posix::AnswerDeadline inner("the inner wait", 60000); }
            WaitForGood();
        },
        testing::ExitedWithCode(2), "^tovik: the outer wait\n$");
}

TEST_F(WatchdogTest, EndsARecurringWaitThatOutlivesItsDeadlineAfterManyThatDidNot) {
    // The waits before it leave the watchdog asleep, woken by none of them.
    EXPECT_EXIT(
        {
            const posix::RecurringWait presenting(
                posix::NoAnswerReason("the X display \":9\"", "presenting a frame", 50), 50);
            for (int frame = 0; frame < 1000; ++frame) posix::AnswerDeadline deadline(presenting);
            posix::AnswerDeadline deadline(presenting);
            WaitForGood();
        },
        testing::ExitedWithCode(2),
        "^tovik: the X display \":9\" did not answer within 50 ms \\(presenting a frame\\)\n$");
}

TEST_F(WatchdogTest, EndsAShortWaitMadeWhileTheWatchdogSleepsForALongOne) {
    EXPECT_EXIT(
        {
            { posix::AnswerDeadline longer("the long wait", 60000); }
            posix::AnswerDeadline shorter("the short wait", 20);
            WaitForGood();
        },
        testing::ExitedWithCode(2), "^tovik: the short wait\n$");
}

TEST_F(WatchdogTest, KeepsTheInnerDeadlineCountingWhenTheOuterOneGoesFirst) {
    // As a deadline kept from call to call (a frame waiting for a buffer)
    // goes while a scoped one is marked.
    EXPECT_EXIT(
        {
            std::optional<posix::AnswerDeadline> kept;
            kept.emplace("the kept wait", 60000);
            posix::AnswerDeadline inner("the inner wait", 20);
            kept.reset();
            WaitForGood();
        },
        testing::ExitedWithCode(2), "^tovik: the inner wait\n$");
}

TEST_F(WatchdogTest, SaysTheLimitInSecondsWhenItIsWholeSeconds) {
    EXPECT_EQ(posix::NoAnswerReason("the Wayland display \"wayland-1\"", "listing its globals"),
              "the Wayland display \"wayland-1\" did not answer within 5 seconds (listing its "
              "globals)");
}

}  // namespace
