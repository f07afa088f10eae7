// Every sign of the user ends the saver; nothing else does.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/backend/input_policy.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "anim/state/sequence_state.h"
#include "platform/headless/headless.h"
#include "support/saver_run.h"

namespace {

using platform::InputKind;
using tovik_test::SaverRun;
using tovik_test::SolidFrame;

class SaverInput : public SaverRun {
protected:
    void SetUp() override {
        SaverRun::SetUp();
        Home().WriteFrame("a.bmp", SolidFrame(20, 10, 0xFFFFFF));
        // The default sequence. Tests that need another speed or effect write it again over this
        // one and reuse a.bmp.
        Home().WriteSequence(30, {{"A", "Fixed|2|1", {"a.bmp"}}});
        headless::SetCursor(100, 50);
    }

    // Runs the saver with the pointer at `moves`, one a pump from the third
    // on, each told to the program as a move to where `told` puts it (or
    // not told), and a key five pumps after the last. The pump the saver
    // ended at.
    long EndingPump(const std::vector<POINT>& moves,
                    const std::function<std::optional<POINT>(POINT)>& told) {
        const long last = 3 + static_cast<long>(moves.size()) - 1;
        long pumps = 0;
        int code = Run(
            [&](long pump) {
                pumps = pump;
                if (pump >= 3 && pump <= last) {
                    if (auto at = told(moves[static_cast<size_t>(pump - 3)]))
                        Press(InputKind::Motion, static_cast<int>(at->x), static_cast<int>(at->y));
                }
                if (pump == last + 5) Press(InputKind::Key);
            },
            "/s", 100);
        EXPECT_EQ(code, 0);
        return pumps;
    }
};

TEST_F(SaverInput, EachSignOfTheUserEndsTheSaver) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // Both helpers return a closure that captures by copy, since their parameters are gone by the
    // time a case acts. SaverWindow() is called inside the closure, so it finds the window of the
    // current run; none is open while the table is built.
    auto input = [](InputKind kind, int x = 0, int y = 0) { return [=] { Press(kind, x, y); }; };
    auto post = [](UINT message, WPARAM wParam) {
        return [=] { PostMessage(SaverWindow(), message, wParam, 0); };
    };
    // The buttons are pressed at the start position, so the click itself has to end the saver and
    // not a move. The two single-axis moves are 11 pixels long, one past the limit. The last case
    // asks for an exact match with SC_SCREENSAVE: masking off the low four bits, as is common for
    // WM_SYSCOMMAND, would make it look like the screen-save command.
    const Case cases[] = {
        {"a key", input(InputKind::Key)},
        {"a key with Alt", input(InputKind::SysKey)},
        {"the left button", input(InputKind::LeftButton, 100, 50)},
        {"the middle button", input(InputKind::MiddleButton, 100, 50)},
        {"the right button", input(InputKind::RightButton, 100, 50)},
        {"a move away", input(InputKind::Motion, 130, 70)},
        {"a move along x only", input(InputKind::Motion, 111, 50)},
        {"a move along y only", input(InputKind::Motion, 100, 39)},
        {"losing activation", input(InputKind::Deactivate)},
        {"a close request", input(InputKind::CloseRequest)},
        {"a system command", post(WM_SYSCOMMAND, SC_CLOSE)},
        {"another system command", post(WM_SYSCOMMAND, 0xF020)},
        {"a command one off the screen-save one", post(WM_SYSCOMMAND, SC_SCREENSAVE + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each run starts from the same pointer position.
        headless::SetCursor(100, 50);
        long pumps = 0;
        int code = Run(
            [&](long pump) {
                pumps = pump;
                if (pump == 3) c.act();
            },
            "/s", 100);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(pumps, 3) << "the saver ends at the pump that finds the input";
        // The window and the hidden cursor have to be gone after each run, or they would carry
        // over into the next case.
        EXPECT_EQ(platform::LiveWindows(), 0);
        EXPECT_EQ(platform::CursorDisplayCount(), 0);
    }
}

// Each event comes at pump 3 and a key at pump 8. Ending at exactly 8 shows both that the event
// did not stop the saver and that the loop still takes input after it.
TEST_F(SaverInput, WhatIsNoSignOfTheUserLeavesItRunning) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a move reported at the start position", [] { Press(InputKind::Motion, 100, 50); }},
        {"the screen-save command",
         [] { PostMessage(SaverWindow(), WM_SYSCOMMAND, SC_SCREENSAVE, 0); }},
        {"gaining activation", [] { Press(InputKind::Activate); }},
        {"the display asking for a repaint", [] { Press(InputKind::Expose); }},
        {"a key going up", [] { PostMessage(SaverWindow(), WM_KEYUP, 'Q', 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        long pumps = 0;
        int memoryContexts = 0;
        int code = Run(
            [&](long pump) {
                pumps = pump;
                if (pump == 3) c.act();
                // Looks at the pumps after the event alone and keeps the highest count, so a
                // second context that lives for just one pump is still noticed.
                if (pump > 3)
                    memoryContexts = std::max(memoryContexts, platform::LiveObjects().memoryDCs);
                if (pump == 8) Press(InputKind::Key);
            },
            "/s", 100);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(pumps, 8);
        // A repaint request is answered without a second loop inside the
        // first (which would make a second memory context).
        EXPECT_EQ(memoryContexts, 1);
    }
}

struct MoveCase {
    const char* what;
    std::vector<POINT> moves;  // where the pointer is, one a pump
    bool ends;
};

// A bumped desk jiggles the pointer a few pixels: only a move of more than
// 10 pixels from where the pointer was at the start, in either axis, ends
// the saver. The start is (100, 50); each move comes at the next pump.
TEST_F(SaverInput, OnlyAMoveOfMoreThanTenPixelsFromTheStartEndsIt) {
    const MoveCase cases[] = {
        {"10 right", {{110, 50}}, false},
        {"11 right", {{111, 50}}, true},
        {"10 left", {{90, 50}}, false},
        {"11 left", {{89, 50}}, true},
        {"10 down", {{100, 60}}, false},
        {"11 down", {{100, 61}}, true},
        {"10 up", {{100, 40}}, false},
        {"11 up", {{100, 39}}, true},
        {"10 in both axes", {{110, 40}}, false},
        {"10 in one axis and 11 in the other", {{90, 61}}, true},
        {"jitter around the start", {{108, 52}, {92, 47}, {104, 59}, {100, 50}}, false},
        {"small moves that add up to 12", {{106, 50}, {112, 50}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless::SetCursor(100, 50);
        const long last = 3 + static_cast<long>(c.moves.size()) - 1;
        EXPECT_EQ(EndingPump(c.moves, [](POINT at) { return std::optional<POINT>(at); }),
                  c.ends ? last : last + 5);
    }
}

// A display that tells a client where the pointer is only over its windows
// (a Wayland seat) reports where it entered first: the saver starts at
// (0, 0) wherever that was, and the seat's pointer rule
// (platform::PointerReports) makes the later reports moves from there.
TEST_F(SaverInput, OnASeatOnlyAMoveOfMoreThanTenPixelsFromWhereThePointerEnteredEndsIt) {
    const MoveCase cases[] = {
        {"the entry far from the corner", {{700, 420}}, false},
        {"5 right of the entry", {{700, 420}, {705, 420}}, false},
        {"10 up and 10 left of the entry", {{700, 420}, {690, 410}}, false},
        {"11 right of the entry", {{700, 420}, {711, 420}}, true},
        {"11 down of the entry", {{700, 420}, {700, 431}}, true},
        {"jitter around the entry", {{700, 420}, {706, 424}, {695, 417}, {700, 420}}, false},
        {"small moves that add up to 12", {{700, 420}, {706, 420}, {712, 420}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless::SetCursor(0, 0);
        platform::PointerReports reports;
        auto told = [&reports](POINT at) -> std::optional<POINT> {
            if (!reports.Report(at)) return std::nullopt;
            return reports.Cursor();
        };
        const long last = 3 + static_cast<long>(c.moves.size()) - 1;
        EXPECT_EQ(EndingPump(c.moves, told), c.ends ? last : last + 5);
    }
}

TEST_F(SaverInput, ADisplayChangeGivesTheSaverTheNewScreen) {
    // A speed of 0 means no wait between passes, so 400 pumps take no time on the headless clock.
    // The step is 5.
    Home().WriteSequence(0, {{"A", "Moving|2|5", {"a.bmp"}}});
    int heightSeen = 0, lowestAfter = 0;
    EXPECT_EQ(Run([&](long pump) {
                  if (pump == 3) {
                      headless::SetScreenSize(200, 60);
                      Press(InputKind::DisplayChange);
                  }
                  // Read one pump after the change was pressed, when the saver has had the chance
                  // to handle it.
                  if (pump == 4) heightSeen = ScreenH;
                  // Once back inside, the sprite bounces off the new bottom.
                  if (pump > 100) lowestAfter = std::max(lowestAfter, Seq.Y + Seq.Heights[1]);
                  if (pump == 400) Press(InputKind::Key);
              }),
              0);
    EXPECT_EQ(heightSeen, 60);
    EXPECT_EQ(ScreenW, 200);
    // The bottom edge has to come close to the new bottom but not pass it. With a sprite 10 high,
    // Y reaches more than 30 and at most 50. A saver still using the old height would go past 60.
    EXPECT_GT(lowestAfter, 40);
    EXPECT_LE(lowestAfter, 60);
}

TEST_F(SaverInput, TheCursorIsHiddenWhileTheWindowLives) {
    bool hiddenDuring = false;
    EXPECT_EQ(Run([&](long pump) {
                  // Overwritten at each pump, so the value checked is that of the last one. The
                  // display count starts at 0 and the cursor is hidden below 0; exactly -1 means
                  // one net hide, which a single show undoes.
                  hiddenDuring = !headless::CursorVisible() && platform::CursorDisplayCount() == -1;
                  if (pump == 2) Press(InputKind::Key);
              }),
              0);
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(headless::CursorVisible());
    EXPECT_EQ(platform::CursorDisplayCount(), 0);
}

// The wait after a frame is one sleep that input cuts short: it ends when
// the key arrives, and the key takes effect at the next pump.
TEST_F(SaverInput, AKeyPressedDuringTheWaitEndsItWhenItArrives) {
    long pumps = 0;
    DWORD start = 0;
    EXPECT_EQ(Run([&](long pump) {
                  pumps = pump;
                  if (pump == 1) {
                      // Read inside the pump, before the wait of this pass begins, so that the key
                      // falls within that wait.
                      start = headless::Ticks();
                      // In the middle of the first pass's 30 ms wait.
                      headless::ScheduleInput(platform::InputEvent{InputKind::Key, 0, 0, 'Q', 0},
                                              start + 10);
                  }
              }),
              0);
    EXPECT_EQ(pumps, 2);
    // The headless clock makes an exact match possible. Sleeping the whole wait would give 30.
    EXPECT_EQ(headless::Ticks() - start, 10u) << "the wait did not end when the key came";
}

// However long the Speed, a key, a click or a move ends the saver within a
// refresh of its arrival.
TEST_F(SaverInput, LongSpeedEndsWithinARefreshOfInput) {
    Home().WriteSequence(30000, {{"A", "Fixed|2|1", {"a.bmp"}}});
    // The click is at the start position, so it counts as a click alone. The move goes 30 right
    // and 20 down, past the limit in both axes.
    const std::pair<const char*, platform::InputEvent> cases[] = {
        {"a key", {InputKind::Key, 0, 0, 'Q', 0}},
        {"a click", {InputKind::LeftButton, 100, 50, 0, 0}},
        {"a move", {InputKind::Motion, 130, 70, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const platform::InputEvent event = c.second;
        long pumps = 0;
        DWORD start = 0;
        EXPECT_EQ(Run([&](long pump) {
                      pumps = pump;
                      if (pump == 2) {
                          start = headless::Ticks();
                          // Due 1000 ms into a wait of 30000 ms, so sleeping the wait out would
                          // miss the limit below by far.
                          headless::ScheduleInput(event, start + 1000);
                      }
                  }),
                  0);
        EXPECT_EQ(pumps, 3);
        // 1000 ms until the input arrives and at most 16 more for the saver to act on it.
        EXPECT_LE(headless::Ticks() - start, 1016u) << "the saver stayed after the input";
    }
}

}  // namespace
