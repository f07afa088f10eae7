// The input rules that every display backend shares: the focus's grace
// time, the system keys, the pointer of a display that tells only where it
// entered, and whose the pointer is on each kind of screen.
#include "platform/backend/input_policy.h"

#include <gtest/gtest.h>

#include "platform/backend/screen_input.h"
#include "support/case_names.h"

namespace {

using platform::FocusGrace;
using platform::KeyPress;
using platform::kFocusGraceMicros;
using platform::PointerReports;

// The tests hand every instant in, so none of them has to wait. Offsets from this one are in
// microseconds.
constexpr uint64_t kStart = 5000000;

// Gained answers whether the program goes from inactive to active. A second gain with no settled
// loss in between therefore returns false.
TEST(FocusGrace, TheFirstGainActivatesTheProgramAndLaterOnesDoNot) {
    FocusGrace focus;
    EXPECT_TRUE(focus.Gained());
    EXPECT_FALSE(focus.Gained()) << "the focus moved to another of the saver's windows";
}

// Lost only starts a countdown. The deadline is the loss plus the grace time, and Settled turns
// true at exactly that instant, not a microsecond before. A true answer uses the loss up: asking
// again later gives false, and the next gain is a fresh activation.
TEST(FocusGrace, ALossIsTheProgramsOnceItLastedItsGraceTime) {
    FocusGrace focus;
    focus.Gained();
    focus.Lost(kStart);
    EXPECT_EQ(focus.DeadlineMicros(), kStart + kFocusGraceMicros);
    EXPECT_FALSE(focus.Settled(kStart + kFocusGraceMicros - 1));
    EXPECT_TRUE(focus.Settled(kStart + kFocusGraceMicros));
    EXPECT_FALSE(focus.Settled(kStart + 2 * kFocusGraceMicros)) << "told once";
    EXPECT_TRUE(focus.Gained()) << "the program had lost it";
}

// The gain cancels the pending loss. No deadline is left to wake for, and Settled stays false at
// the very instant the loss would have counted.
TEST(FocusGrace, AGainWithinTheGraceTimeMeansTheProgramNeverLostIt) {
    FocusGrace focus;
    focus.Gained();
    focus.Lost(kStart);
    EXPECT_FALSE(focus.Gained());
    EXPECT_FALSE(focus.DeadlineMicros());
    EXPECT_FALSE(focus.Settled(kStart + kFocusGraceMicros));
}

// Without a gain there is no focus to lose, so Lost must not start a countdown. Otherwise a
// program that was never active would be told it is being left.
TEST(FocusGrace, ALossBeforeAnyGainIsNone) {
    FocusGrace focus;
    focus.Lost(kStart);
    EXPECT_FALSE(focus.DeadlineMicros());
    EXPECT_FALSE(focus.Settled(kStart + kFocusGraceMicros));
}

// A message box of the program's takes the focus from the saver's window:
// no user leaving.
TEST(FocusGrace, LossesForgivenAreForgottenAndLaterOnesCount) {
    FocusGrace focus;
    focus.Gained();
    focus.Lost(kStart);
    // Forgiving reaches both ways: it drops the loss already pending from kStart, and it ignores
    // new ones until the instant given.
    focus.ForgiveLossesUntil(kStart + 500000);
    EXPECT_FALSE(focus.Settled(kStart + kFocusGraceMicros)) << "the loss before is forgiven";
    // This one falls 100000 before the end of the forgiven span, so it starts no countdown and the
    // program still counts as active.
    focus.Lost(kStart + 400000);
    EXPECT_FALSE(focus.DeadlineMicros());
    // The end of the span is exclusive: a loss at exactly that instant counts and settles one
    // grace time later. No new gain is needed first, because the forgiven losses left the focus
    // held.
    focus.Lost(kStart + 500000);
    EXPECT_TRUE(focus.Settled(kStart + 500000 + kFocusGraceMicros));
}

TEST(FocusGrace, AResetForgetsTheFocusAndWhatWasForgiven) {
    FocusGrace focus;
    focus.Gained();
    focus.ForgiveLossesUntil(kStart + 500000);
    focus.Reset();
    EXPECT_TRUE(focus.Gained());
    // This loss lies inside the span forgiven before the reset. It can settle only because Reset
    // dropped that span along with the focus.
    focus.Lost(kStart);
    EXPECT_TRUE(focus.Settled(kStart + kFocusGraceMicros));
}

// The field system is the expected answer. Together the cases say that a key pressed with Alt, Alt
// itself and F10 are system keys, and that Ctrl held takes this away from each. Alt itself is told
// by its flag, not by VK_MENU, which AltGr's key carries too.
struct SystemKeyCase {
    const char* name;
    KeyPress press;
    bool system;
};

class SystemKeyTest : public testing::TestWithParam<SystemKeyCase> {};

TEST_P(SystemKeyTest, FollowsThePlatformsRule) {
    EXPECT_EQ(platform::SystemKey(GetParam().press), GetParam().system);
}

// KeyPress: virtual key, the key is Alt itself, Ctrl held, Alt held.
INSTANTIATE_TEST_SUITE_P(
    Keys, SystemKeyTest,
    testing::Values(SystemKeyCase{"APlainKey", {'Q', false, false, false}, false},
                    SystemKeyCase{"AKeyWithAlt", {'Q', false, false, true}, true},
                    SystemKeyCase{"AKeyWithCtrl", {'Q', false, true, false}, false},
                    SystemKeyCase{"AKeyWithAltGrAsCtrlAlt", {'Q', false, true, true}, false},
                    SystemKeyCase{"AltItself", {VK_MENU, true, false, false}, true},
                    SystemKeyCase{"AltItselfWithCtrl", {VK_MENU, true, true, false}, false},
                    // AltGr's own key is the platform's Alt, but no system key.
                    SystemKeyCase{"AltGrItself", {VK_MENU, false, false, false}, false},
                    SystemKeyCase{"F10", {VK_F10, false, false, false}, true},
                    SystemKeyCase{"F10WithCtrl", {VK_F10, false, true, false}, false},
                    SystemKeyCase{"F1", {VK_F1, false, false, false}, false},
                    SystemKeyCase{"Escape", {VK_ESCAPE, false, false, false}, false}),
    tovik_test::CaseNames());

// The first report only fixes the origin: 640,400 becomes 0,0, and since nothing moved the answer
// is false.
TEST(PointerReports, TheFirstReportIsTheStartAndNoMove) {
    PointerReports reports;
    EXPECT_FALSE(reports.Report(POINT{640, 400}));
    EXPECT_EQ(reports.Cursor().x, 0);
    EXPECT_EQ(reports.Cursor().y, 0);
}

// Cursor is the report less the first one: 645 - 640 = 5 and 397 - 400 = -3. The answer, however,
// compares with the report just before, so coming back to the start is a move although the cursor
// is 0,0 again.
TEST(PointerReports, LaterReportsMoveTheStartAsThePointerMoved) {
    PointerReports reports;
    reports.Report(POINT{640, 400});
    EXPECT_TRUE(reports.Report(POINT{645, 397}));
    EXPECT_EQ(reports.Cursor().x, 5);
    EXPECT_EQ(reports.Cursor().y, -3);
    EXPECT_FALSE(reports.Report(POINT{645, 397})) << "a report where it already was";
    EXPECT_TRUE(reports.Report(POINT{640, 400})) << "back to the start";
    EXPECT_EQ(reports.Cursor().x, 0);
}

TEST(PointerReports, AResetMakesTheNextReportTheStart) {
    PointerReports reports;
    reports.Report(POINT{10, 10});
    reports.Report(POINT{30, 10});
    reports.Reset();
    // Measured from the old start at 10,10 this would be a move of 490 each way. After the reset
    // it is a new origin instead.
    EXPECT_FALSE(reports.Report(POINT{500, 500}));
    EXPECT_EQ(reports.Cursor().x, 0);
}

TEST(PointerIsTheSavers, OnTheFullScreenAloneOfEveryKindOfScreen) {
    using platform::ScreenKind;
    struct Case {
        ScreenKind kind;
        bool savers;
    };
    for (Case c : {Case{ScreenKind::FullScreen, true}, Case{ScreenKind::OwnWindow, false},
                   Case{ScreenKind::DaemonWindow, false}, Case{ScreenKind::Root, false},
                   Case{ScreenKind::Background, false}}) {
        platform::ScreenTarget target;
        target.kind = c.kind;
        EXPECT_EQ(platform::PointerIsTheSavers(target), c.savers) << static_cast<int>(c.kind);
    }
    // Only the monitor is set, so this also holds a new ScreenTarget to starting as a kind whose
    // pointer is the saver's. Choosing one monitor does not change that.
    platform::ScreenTarget oneMonitor;
    oneMonitor.monitor = 2;
    EXPECT_TRUE(platform::PointerIsTheSavers(oneMonitor));
}

}  // namespace
