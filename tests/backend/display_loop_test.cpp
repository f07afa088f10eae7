// The display backends' one wait and pump loop, over a fake driver and a
// fake host whose clock moves only when the loop waits or sleeps: when each
// wait ends, what it wakes for, and what it gives back.
#include "platform/backend/display_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "support/case_names.h"

namespace {

using platform::DisplayLoop;
using platform::InputEvent;
using platform::InputKind;

constexpr uint64_t kStart = 1000000;

class FakeHost final : public platform::LoopHost {
public:
    uint64_t NowMicros() override { return now; }
    void SleepUntilMicros(uint64_t untilMicros) override {
        sleeps.push_back(untilMicros);
        now = std::max(now, untilMicros);
    }
    bool CloseSignalPending() override { return closeSignal; }

    uint64_t now = kStart;
    bool closeSignal = false;
    std::vector<uint64_t> sleeps;  // the instant each sleep was to end
};

// A display whose input comes at set instants and whose presents are made
// when due (or never, as when no buffer is free). A wait ends at its
// deadline or when the next input comes, whichever is first.
class FakeDriver final : public platform::DisplayDriver {
public:
    explicit FakeDriver(FakeHost& host) : host_(host) {}

    bool Waitable() const override { return open; }
    std::optional<uint64_t> PresentDueAtMicros() const override { return presentDueAt; }
    void PresentDue(uint64_t nowMicros) override {
        if (!presentDueAt || nowMicros < *presentDueAt || !canPresent) return;
        presents.push_back(nowMicros);
        presentDueAt.reset();
    }
    bool PollInput(InputEvent& event) override {
        if (host_.closeSignal) {
            host_.closeSignal = false;
            event.kind = InputKind::CloseRequest;
            return true;
        }
        if (loseFocusAt && host_.now >= *loseFocusAt) {
            loseFocusAt.reset();
            event.kind = InputKind::Deactivate;
            return true;
        }
        if (read_.empty()) return false;
        event = read_.front();
        read_.pop_front();
        return true;
    }
    bool InputWaiting(uint64_t nowMicros) const override {
        return !read_.empty() || (loseFocusAt && nowMicros >= *loseFocusAt);
    }
    std::optional<uint64_t> InputDeadlineMicros() const override { return loseFocusAt; }
    bool Dispatch(uint64_t untilMicros, uint64_t nowMicros) override {
        waits.emplace_back(nowMicros, untilMicros);
        uint64_t end = std::max(untilMicros, nowMicros);
        if (!coming_.empty() && coming_.front().first <= end) {
            host_.now = std::max(nowMicros, coming_.front().first);
            read_.push_back(coming_.front().second);
            coming_.pop_front();
            return true;
        }
        host_.now = end;
        return false;
    }
    void Tend(uint64_t untilMicros, uint64_t nowMicros) override {
        tends.emplace_back(nowMicros, untilMicros);
    }

    // An input event that the display has for the program at `atMicros`.
    void Comes(uint64_t atMicros, InputKind kind) {
        InputEvent event;
        event.kind = kind;
        coming_.emplace_back(atMicros, event);
    }

    bool open = true;
    bool canPresent = true;
    std::optional<uint64_t> presentDueAt;
    std::optional<uint64_t> loseFocusAt;
    std::vector<uint64_t> presents;
    std::vector<std::pair<uint64_t, uint64_t>> waits;  // (from, until) of each wait
    std::vector<std::pair<uint64_t, uint64_t>> tends;

private:
    FakeHost& host_;
    std::deque<std::pair<uint64_t, InputEvent>> coming_;
    std::deque<InputEvent> read_;
};

class DisplayLoopTest : public testing::Test {
protected:
    FakeHost host;
    FakeDriver driver{host};
    DisplayLoop loop{driver, host};
};

// The longest a wait for input lasts, so that a close signal is looked for.
constexpr uint64_t kLongestWait = 50000;

TEST_F(DisplayLoopTest, WaitForInputWakesEveryFiftyMillisecondsUntilInputComes) {
    driver.Comes(kStart + 175000, InputKind::Key);
    InputEvent event;
    ASSERT_TRUE(loop.WaitInput(event));
    EXPECT_EQ(event.kind, InputKind::Key);
    EXPECT_EQ(host.now, kStart + 175000);
    ASSERT_EQ(driver.waits.size(), 4u);
    for (auto [from, until] : driver.waits) EXPECT_EQ(until - from, kLongestWait);
}

TEST_F(DisplayLoopTest, WaitForInputWakesForTheNextPresentAndShowsIt) {
    driver.presentDueAt = kStart + 16000;
    driver.Comes(kStart + 100000, InputKind::LeftButton);
    InputEvent event;
    ASSERT_TRUE(loop.WaitInput(event));
    EXPECT_EQ(driver.presents, std::vector<uint64_t>{kStart + 16000});
    ASSERT_FALSE(driver.waits.empty());
    EXPECT_EQ(driver.waits.front().second, kStart + 16000);
}

TEST_F(DisplayLoopTest, WaitForInputWakesWhenAFocusLossHasLastedItsGraceTime) {
    driver.loseFocusAt = kStart + 250000;
    InputEvent event;
    ASSERT_TRUE(loop.WaitInput(event));
    EXPECT_EQ(event.kind, InputKind::Deactivate);
    EXPECT_EQ(host.now, kStart + 250000) << "the loss is told when its grace time ends";
}

// A frame that is due but cannot be shown yet (no buffer free) would make
// every wait end at once: each waits a millisecond at least.
TEST_F(DisplayLoopTest, WaitForInputNeverSpinsOnAPresentItCannotMake) {
    driver.canPresent = false;
    driver.presentDueAt = kStart - 5000;
    driver.Comes(kStart + 3500, InputKind::Key);
    InputEvent event;
    ASSERT_TRUE(loop.WaitInput(event));
    ASSERT_EQ(driver.waits.size(), 4u);
    for (auto [from, until] : driver.waits) EXPECT_EQ(until - from, 1000u);
}

TEST_F(DisplayLoopTest, WaitForInputWithNoScreenSaysNothingCanCome) {
    driver.open = false;
    InputEvent event;
    EXPECT_FALSE(loop.WaitInput(event));
    EXPECT_TRUE(driver.waits.empty());
}

TEST_F(DisplayLoopTest, SleepUntilInputEndsAtItsTimeWhenNothingComes) {
    EXPECT_FALSE(loop.SleepUntilInput(120));
    EXPECT_EQ(host.now, kStart + 120000);
    // Slices of the longest wait, the last one cut at the deadline.
    std::vector<uint64_t> ends;
    for (auto wait : driver.waits) ends.push_back(wait.second);
    EXPECT_EQ(ends, (std::vector<uint64_t>{kStart + 50000, kStart + 100000, kStart + 120000}));
}

TEST_F(DisplayLoopTest, SleepUntilInputEndsWhenInputComes) {
    driver.Comes(kStart + 30000, InputKind::Motion);
    EXPECT_TRUE(loop.SleepUntilInput(1000));
    EXPECT_EQ(host.now, kStart + 30000);
    InputEvent event;
    ASSERT_TRUE(driver.PollInput(event));
    EXPECT_EQ(event.kind, InputKind::Motion);
}

TEST_F(DisplayLoopTest, SleepUntilInputShowsAFrameDrawnJustBeforeAtItsPresent) {
    driver.presentDueAt = kStart + 8000;
    EXPECT_FALSE(loop.SleepUntilInput(100));
    EXPECT_EQ(driver.presents, std::vector<uint64_t>{kStart + 8000});
}

TEST_F(DisplayLoopTest, SleepUntilInputEndsWhenAFocusLossHasLastedItsGraceTime) {
    driver.loseFocusAt = kStart + 70000;
    EXPECT_TRUE(loop.SleepUntilInput(1000));
    EXPECT_EQ(host.now, kStart + 70000);
}

// A close signal ends every wait for input, even where no screen is open
// that input could come from, and even when the time is up.
TEST_F(DisplayLoopTest, SleepUntilInputEndsAtOnceForACloseSignal) {
    host.closeSignal = true;
    for (bool open : {true, false}) {
        driver.open = open;
        EXPECT_TRUE(loop.SleepUntilInput(500)) << "open " << open;
        EXPECT_TRUE(loop.SleepUntilInput(0)) << "open " << open;
    }
    EXPECT_EQ(host.now, kStart);
}

TEST_F(DisplayLoopTest, SleepUntilInputWithNoScreenSleepsTheTimeInOne) {
    driver.open = false;
    EXPECT_FALSE(loop.SleepUntilInput(300));
    EXPECT_EQ(host.sleeps, std::vector<uint64_t>{kStart + 300000});
    EXPECT_TRUE(driver.waits.empty());
}

TEST_F(DisplayLoopTest, SleepShowsAFrameDrawnJustBeforeAndSleepsTheRest) {
    driver.presentDueAt = kStart + 16000;
    loop.Sleep(100);
    EXPECT_EQ(host.now, kStart + 100000);
    EXPECT_EQ(driver.presents, std::vector<uint64_t>{kStart + 16000});
    EXPECT_EQ(host.sleeps, (std::vector<uint64_t>{kStart + 16000, kStart + 100000}));
    // The display is tended meanwhile; input does not end the sleep.
    EXPECT_EQ(driver.tends.size(), 2u);
    EXPECT_TRUE(driver.waits.empty());
}

TEST_F(DisplayLoopTest, SleepWithNoScreenLeavesTheDisplayAlone) {
    driver.open = false;
    loop.Sleep(40);
    EXPECT_EQ(host.sleeps, std::vector<uint64_t>{kStart + 40000});
    EXPECT_TRUE(driver.tends.empty());
}

struct PumpCase {
    const char* name;
    bool peeking;
    uint64_t sinceLastPumpMicros;
    bool drawn;
    std::optional<uint64_t> waitMicros;  // how long the pump waits for input, if it does
};

class PumpTest : public DisplayLoopTest, public testing::WithParamInterface<PumpCase> {};

// A loop that neither draws nor sleeps would keep a core busy showing
// nothing: a peek right after the pump before, with nothing drawn, waits for
// input up to about a refresh. Every other pump only tends the display,
// without waiting.
TEST_P(PumpTest, WaitsOnlyInALoopWithNothingToShow) {
    const PumpCase& c = GetParam();
    loop.PumpStarted(false);
    host.now += c.sinceLastPumpMicros;
    if (c.drawn) driver.presentDueAt = host.now;
    driver.waits.clear();
    driver.tends.clear();
    const uint64_t pumpAt = host.now;
    loop.PumpStarted(c.peeking);
    if (c.waitMicros) {
        ASSERT_EQ(driver.waits.size(), 1u);
        EXPECT_EQ(driver.waits[0].first, pumpAt);
        EXPECT_EQ(driver.waits[0].second - pumpAt, *c.waitMicros);
        EXPECT_TRUE(driver.tends.empty());
    } else {
        EXPECT_TRUE(driver.waits.empty());
        EXPECT_EQ(driver.tends, (std::vector<std::pair<uint64_t, uint64_t>>{{pumpAt, pumpAt}}));
    }
    EXPECT_EQ(driver.presents.size(), c.drawn ? 1u : 0u) << "what was drawn is shown";
}

INSTANTIATE_TEST_SUITE_P(
    Pumps, PumpTest,
    testing::Values(PumpCase{"PeekRightAfterWithNothingDrawn", true, 500, false, 16000},
                    PumpCase{"PeekRightAfterAFrameDrawn", true, 500, true, std::nullopt},
                    PumpCase{"PeekAMillisecondAfter", true, 1000, false, std::nullopt},
                    PumpCase{"GetMessageRightAfter", false, 500, false, std::nullopt}),
    tovik_test::CaseNames());

TEST_F(DisplayLoopTest, PumpWithNoScreenLeavesTheDisplayAlone) {
    driver.open = false;
    loop.PumpStarted(true);
    loop.PumpStarted(true);
    EXPECT_TRUE(driver.waits.empty());
    EXPECT_TRUE(driver.tends.empty());
}

}  // namespace
