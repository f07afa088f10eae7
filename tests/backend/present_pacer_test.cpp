// The one pace of presents: by the clock, at most one a refresh; by the
// display's word, none until it showed the last. Instants are given, never
// read from a clock.
#include "platform/backend/present_pacer.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tovik_test {
namespace {

using platform::PresentPacer;

// Rates are in thousandths of a hertz, so the interval is 1000000000 / refreshMilliHz, rounded
// down: 59940 gives 16683.35 and so 16683.
struct RefreshCase {
    const char* name;
    int refreshMilliHz;
    uint64_t intervalMicros;
};

class RefreshIntervalTest : public testing::TestWithParam<RefreshCase> {};

TEST_P(RefreshIntervalTest, IsOneRefreshOfTheDisplay) {
    EXPECT_EQ(platform::RefreshIntervalMicros(GetParam().refreshMilliHz),
              GetParam().intervalMicros);
}

// Rates from 1000 to 1000000 are taken as they are, both ends included. Anything outside, such as
// 0, 999 or 1000001, falls back to 60000 and its 16666, so a bad rate can neither stall the
// presents nor divide by zero.
INSTANTIATE_TEST_SUITE_P(Rates, RefreshIntervalTest,
                         testing::Values(RefreshCase{"Sixty", 60000, 16666},
                                         RefreshCase{"NtscSixty", 59940, 16683},
                                         RefreshCase{"OneHundredFortyFour", 144000, 6944},
                                         RefreshCase{"OneAsecond", 1000, 1000000},
                                         RefreshCase{"AThousand", 1000000, 1000},
                                         RefreshCase{"UnknownIsSixty", 0, 16666},
                                         RefreshCase{"NegativeIsSixty", -5, 16666},
                                         RefreshCase{"SlowerThanOneIsSixty", 999, 16666},
                                         RefreshCase{"FasterThanAThousandIsSixty", 1000001, 16666}),
                         CaseNames());

// Before any present the due instant is 0, so even a clock reading 0 is late enough. Pacing by the
// display must not wait here, since no frame is out for it to report on.
TEST(PresentPacer, TheFirstPresentIsDueAtOnce) {
    for (bool byDisplay : {false, true}) {
        PresentPacer pacer;
        if (byDisplay) pacer.PaceByDisplay();
        EXPECT_EQ(pacer.NextDueMicros(), 0u) << byDisplay;
        EXPECT_TRUE(pacer.Due(0)) << byDisplay;
        EXPECT_FALSE(pacer.AwaitingDisplay()) << byDisplay;
    }
}

// The due instant is the present plus the interval, 1000000 + 16000, and the present is due at
// that instant itself.
TEST(PresentPacer, ByTheClockTheNextPresentWaitsOneInterval) {
    PresentPacer pacer;
    pacer.PaceByClock(16000);
    pacer.Presented(1000000);
    EXPECT_EQ(pacer.NextDueMicros(), 1016000u);
    EXPECT_FALSE(pacer.Due(1015999));
    EXPECT_TRUE(pacer.Due(1016000));
    // The display's word means nothing to a clock.
    pacer.FrameShown();
    EXPECT_FALSE(pacer.Due(1015999));
    EXPECT_FALSE(pacer.AwaitingDisplay());
}

// With a frame out there is no instant to wait for, so the due time is kNoDeadline and an hour
// later is still too early. The ull keeps 3600 * 1000000 from overflowing an int.
TEST(PresentPacer, ByTheDisplayTheNextPresentWaitsForItsWordHoweverLong) {
    PresentPacer pacer;
    pacer.PaceByDisplay();
    pacer.Presented(5000);
    EXPECT_TRUE(pacer.AwaitingDisplay());
    EXPECT_EQ(pacer.NextDueMicros(), PresentPacer::kNoDeadline);
    EXPECT_FALSE(pacer.Due(5000 + 3600ull * 1000000));
    EXPECT_EQ(pacer.LastPresentMicros(), 5000u);
    pacer.FrameShown();
    // Shown: due at once, however soon after the present.
    EXPECT_EQ(pacer.NextDueMicros(), 0u);
    EXPECT_TRUE(pacer.Due(5001));
    // Each present needs a word of its own; the one that released this present is used up.
    pacer.Presented(6000);
    EXPECT_FALSE(pacer.Due(6001));
}

// A word that comes while none is awaited is not saved up. If it were, the next present would be
// due before its own frame was shown.
TEST(PresentPacer, AWordBeforeThePresentDoesNotCountForIt) {
    PresentPacer pacer;
    pacer.PaceByDisplay();
    pacer.FrameShown();
    pacer.Presented(100);
    EXPECT_FALSE(pacer.Due(200));
}

// Restart serves when the awaited word may never come. The pacer is then as before its first
// present: due even at the instant of the old one, with the last present back to 0.
TEST(PresentPacer, ARestartMakesThePresentDueWithoutTheWordItAwaited) {
    PresentPacer pacer;
    pacer.PaceByDisplay();
    pacer.Presented(100);
    pacer.Restart();
    EXPECT_TRUE(pacer.Due(100));
    EXPECT_FALSE(pacer.AwaitingDisplay());
    EXPECT_EQ(pacer.LastPresentMicros(), 0u);
}

// The switch drops the wait but keeps the last present, so the clock counts on from it: 100 + 1000
// = 1100. Still awaiting a word here would block presents that only the clock should hold back.
TEST(PresentPacer, GoingOverToTheClockAwaitsNoWord) {
    PresentPacer pacer;
    pacer.PaceByDisplay();
    pacer.Presented(100);
    pacer.PaceByClock(1000);
    EXPECT_FALSE(pacer.AwaitingDisplay());
    EXPECT_EQ(pacer.NextDueMicros(), 1100u);
}

}  // namespace
}  // namespace tovik_test
