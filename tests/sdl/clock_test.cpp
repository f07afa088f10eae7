// The one conversion of a deadline on the monotonic clock (microseconds)
// into the milliseconds a poll or a dispatch waits: rounded up, so that a
// wait never wakes before its deadline and spins; never negative.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <cstdint>

#include "platform/posix/clock.h"

namespace {

struct WaitCase {
    const char* name;
    uint64_t deadlineMicros;
    uint64_t nowMicros;
    int milliseconds;
};

class MillisecondsUntilTest : public testing::TestWithParam<WaitCase> {};

TEST_P(MillisecondsUntilTest, RoundsUpAndNeverGoesBelowZero) {
    const WaitCase& c = GetParam();
    EXPECT_EQ(posix::MillisecondsUntil(c.deadlineMicros, c.nowMicros), c.milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Deadlines, MillisecondsUntilTest,
                         testing::Values(WaitCase{"DueNow", 1000, 1000, 0},
                                         WaitCase{"Passed", 1000, 5000, 0},
                                         WaitCase{"AMicrosecond", 1001, 1000, 1},
                                         WaitCase{"AMillisecond", 2000, 1000, 1},
                                         WaitCase{"JustOverAMillisecond", 2001, 1000, 2},
                                         WaitCase{"FiveSeconds", 5001000, 1000, 5000},
                                         WaitCase{"BeyondAnInt", UINT64_MAX, 0, INT_MAX}),
                         [](const testing::TestParamInfo<WaitCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(TickCountAt, IsTheMillisecondOfTheInstant) {
    EXPECT_EQ(posix::TickCountAt(1999), 1u);
    EXPECT_EQ(posix::TickCountAt(2000), 2u);
    // Wraps at 2^32 milliseconds, as the platform's tick count does.
    EXPECT_EQ(posix::TickCountAt((uint64_t{1} << 32) * 1000u + 3000u), 3u);
}

}  // namespace
