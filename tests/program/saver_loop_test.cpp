// The animation loop, pass by pass: moves, edges, wanders, frames, pacing.
#include <gtest/gtest.h>

#include <vector>

#include "anim/state/sequence_state.h"
#include "platform/headless/headless.h"
#include "seqdata/random.h"
#include "support/saver_run.h"

namespace {

using platform::InputKind;
using tovik_test::SaverRun;
using tovik_test::SeedWhere;
using tovik_test::SolidFrame;

const uint32_t FrameColors[] = {0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

class SaverLoop : public SaverRun {
protected:
    // One effect of `count` solid frames of 20 x 10, frame i coloured FrameColors[i].
    void OneEffect(const char* effect, int count = 1, int delay = 30) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            std::string name = "f" + std::to_string(i) + ".bmp";
            Home().WriteFrame(name, SolidFrame(20, 10, FrameColors[i]));
            names.push_back(name);
        }
        Home().WriteSequence(delay, {{"E", effect, names}});
    }
    // The frame that the pass before this pump drew, read off the screen.
    static int DrawnFrame() {
        uint32_t pixel = headless::Screen().At(Seq.X, Seq.Y);
        for (int i = 1; i <= 4; ++i)
            if (FrameColors[i] == pixel) return i;
        return 0;
    }
};

TEST_F(SaverLoop, FramesAdvanceByMode) {
    struct Case {
        const char* effect;
        int frames;
        std::vector<int> drawn;  // frames drawn by passes 1, 2, ...
    };
    const Case cases[] = {
        {"Spin|2|1", 4, {1, 2, 3, 4, 1, 2}}, {"S|3|1", 3, {1, 1, 2, 2, 3, 3, 1, 1}},
        {"Sway|1|1", 3, {1, 1, 1, 1, 1}},  // the counter never meets a hold of 1
        {"Sway|0|1", 3, {1, 1, 1, 1}},       {"Fixed|2|1", 4, {1, 1, 1, 1, 1}},
        {"Still|2|1", 4, {1, 2, 3, 4, 1}},  // any mode beginning with S cycles
        {"spin|2|1", 4, {1, 1, 1, 1}},      // only an upper-case S cycles
        {"|2|1", 4, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        OneEffect(c.effect, c.frames);
        // No wander for the passes looked at.
        headless::SetTicks(SeedWhere(3 + 10, [](const double* d) {
            for (int i = 3; i < 13; ++i)
                if (d[i] > WanderChance) return false;
            return true;
        }));
        std::vector<int> drawn;
        EXPECT_EQ(Run([&](long pump) {
                      if (pump > 1) drawn.push_back(DrawnFrame());
                      if (drawn.size() == c.drawn.size()) Press(InputKind::Key);
                  }),
                  0);
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(SaverLoop, RandomModeRestsUntilABurstRunsOnceThroughTheFrames) {
    OneEffect("Random|2|1", 3);
    // No burst and no wander for 20 passes: two numbers drawn per pass.
    uint32_t seed = SeedWhere(3 + 40, [](const double* d) {
        for (int i = 3; i < 43; ++i)
            if (d[i] > BurstChance) return false;
        return true;
    });
    headless::SetTicks(seed);
    uint32_t expected = 0;
    int checked = 0;
    EXPECT_EQ(Run([&](long pump) {
                  if (pump == 1) expected = RandSeed;
                  if (pump > 1) {
                      for (int i = 0; i < 2; ++i) expected = NextRandomSeed(expected);
                      EXPECT_EQ(RandSeed, expected) << "pass " << pump - 1;
                      EXPECT_EQ(DrawnFrame(), 1);
                      EXPECT_FALSE(Seq.Burst);
                      ++checked;
                  }
                  if (pump == 21) Press(InputKind::Key);
              }),
              0);
    EXPECT_EQ(checked, 20);

    // A burst that starts in the first pass: frames 1, 2, 3, then back to 1.
    seed = SeedWhere(3 + 12, [](const double* d) {
        if (d[3] <= BurstChance) return false;  // the burst draw of pass 1
        for (int i = 4; i < 15; ++i)
            if (d[i] > BurstChance) return false;
        return true;
    });
    headless::SetTicks(seed);
    std::vector<int> drawn;
    std::vector<bool> burst;
    EXPECT_EQ(Run([&](long pump) {
                  if (pump > 1) {
                      drawn.push_back(DrawnFrame());
                      burst.push_back(Seq.Burst);
                  }
                  if (pump == 6) Press(InputKind::Key);
              }),
              0);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 1, 1}));
    EXPECT_EQ(burst, (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(SaverLoop, EachDrawnFrameWaitsDelayAndNoMore) {
    struct Case {
        int delay;
        DWORD start;
        DWORD perPass;
    };
    const Case cases[] = {
        {30, 0, 30},
        {1, 100, 1},
        {0, 0, 0},
        {-5, 0, 0},
        {-32768, 0, 0},
        {30, 0xFFFFFFF0u, 30},  // across the wrap of the 32-bit clock
        {32767, 0xFFFF0000u, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        OneEffect("Fixed|2|1", 1, c.delay);
        headless::SetTicks(c.start);
        DWORD last = 0;
        int passes = 0;
        EXPECT_EQ(Run([&](long pump) {
                      DWORD now = headless::Ticks();
                      if (pump > 1) {
                          EXPECT_EQ(static_cast<DWORD>(now - last), c.perPass)
                              << "pass " << pump - 1;
                          ++passes;
                      }
                      last = now;
                      if (pump == 6) Press(InputKind::Key);
                  }),
                  0);
        EXPECT_EQ(passes, 5);
    }
}

TEST_F(SaverLoop, NoFrameToDrawMeansNoWait) {
    Home().WriteSequence(30, {{"E", "Spin|2|1", {"missing.bmp"}}});
    EXPECT_EQ(Run([&](long pump) {
                  EXPECT_EQ(headless::Ticks(), 0u);
                  if (pump == 4) Press(InputKind::Key);
              }),
              0);
}

// Step 4 and a 20 x 10 sprite on the 640 x 480 screen. At pump `at`, the
// hook puts the sprite where the case wants it and picks the seed.
class SaverEdges : public SaverLoop {
protected:
    void SetUp() override {
        SaverLoop::SetUp();
        OneEffect("Fixed|2|4");
    }
    std::vector<Point16> Track(long at, long passes, const std::function<void()>& place,
                               std::vector<bool>* movingLeft = nullptr) {
        std::vector<Point16> track;
        Run([&](long pump) {
            if (pump == at) place();
            if (pump > at) {
                track.push_back(Point16{Seq.X, Seq.Y});
                if (movingLeft) movingLeft->push_back(Seq.MovingLeft);
            }
            if (pump == at + passes) Press(InputKind::Key);
        });
        return track;
    }
};

// A seed for a pass with one re-entry (three draws of the load, then the
// re-entry's own) that comes back on the far side when `far` holds, with
// the load drawing movingLeft, and no further wander for a while.
uint32_t ReEntrySeed(bool far, bool movingLeft) {
    return SeedWhere(4 + 20, [=](const double* d) {
        if ((d[2] > 0.5) != movingLeft || (d[3] > 0.5) != far) return false;
        for (int i = 4; i < 24; ++i)
            if (d[i] > WanderChance) return false;
        return true;
    });
}

TEST_F(SaverEdges, ComingInFromTheRightSlidesInByThreeStepsPerPass) {
    auto track = Track(2, 6, [] {
        Wander = true;
        Seq.MovingLeft = true;
        Seq.X = -21;  // wholly off the left side after this pass's move
        RandSeed = ReEntrySeed(true, false);
    });
    ASSERT_EQ(track.size(), 6u);
    // The re-entry puts X at 640; the same pass bounces it off the right edge.
    EXPECT_EQ(track[0].X, 640 - 4 - 4);
    EXPECT_EQ(track[1].X, 632 - 12) << "a move plus the two-step bounce";
    EXPECT_EQ(track[2].X, 620 - 4) << "in: 616 + 20 is no longer past 640";
    EXPECT_EQ(track[3].X, 612);
}

TEST_F(SaverEdges, ComingInFromTheLeftMovesRightWhateverTheLoadDrew) {
    std::vector<bool> left;
    auto track = Track(
        2, 6,
        [] {
            Wander = true;
            Seq.MovingLeft = false;
            Seq.X = 637;  // 641 after the move: wholly off the right side
            RandSeed = ReEntrySeed(true, true);
        },
        &left);
    ASSERT_EQ(track.size(), 6u);
    EXPECT_EQ(track[0].X, -20) << "comes in one sprite width off the left";
    EXPECT_TRUE(left[0]) << "the load drew a move to the left";
    EXPECT_EQ(track[1].X, -16);
    EXPECT_FALSE(left[1]);
    EXPECT_EQ(track[2].X, -4);
    EXPECT_EQ(track[3].X, 0);
    EXPECT_EQ(track[4].X, 4);
    for (size_t i = 1; i < left.size(); ++i) EXPECT_FALSE(left[i]) << i;
}

TEST_F(SaverEdges, TurningBackComesInWhereItLeft) {
    std::vector<bool> left;
    auto track = Track(
        2, 3,
        [] {
            Wander = true;
            Seq.MovingLeft = true;
            Seq.X = -21;
            RandSeed = ReEntrySeed(false, true);
        },
        &left);
    // No bounce: MovingLeft turns, and the next pass's left bounce is the
    // usual one.
    EXPECT_EQ(track[0].X, -25);
    EXPECT_FALSE(left[0]);
    EXPECT_EQ(track[1].X, -25 + 4 + 4 + 4);
}

TEST_F(SaverEdges, APartlyOffSpriteKeepsMovingOutWhileWandering) {
    std::vector<bool> left;
    auto track = Track(
        2, 7,
        [] {
            Wander = true;
            Seq.MovingLeft = true;
            Seq.X = 10;
            RandSeed = ReEntrySeed(true, false);
        },
        &left);
    std::vector<int16_t> xs;
    for (const auto& p : track) xs.push_back(p.X);
    // 6, 2, then partly off: -2, -6, ... -18 + 20 = 2 still on screen.
    EXPECT_EQ(xs, (std::vector<int16_t>{6, 2, -2, -6, -10, -14, -18}));
    for (bool l : left) EXPECT_TRUE(l);
}

TEST_F(SaverEdges, VerticalEdgesBounceAlsoWhileWandering) {
    auto track = Track(2, 3, [] {
        Wander = true;
        Seq.MovingDown = false;
        Seq.Y = 2;
        Seq.X = 300;
        RandSeed = ReEntrySeed(true, false);
    });
    EXPECT_EQ(track[0].Y, -2 + 4 + 4);
    EXPECT_TRUE(Wander);
}

TEST_F(SaverLoop, ValuesStopAtThe16BitLimits) {
    // A hold count of 1 never meets the counter, which would pass 32767.
    OneEffect("Spin|1|32767", 2, 0);
    int16_t counter = 0;
    Point16 afterFirst = {0, 0};
    EXPECT_EQ(Run(
                  [&](long pump) {
                      if (pump == 1) {
                          Seq.X = 30000;
                          Seq.Y = -30000;
                          Seq.MovingLeft = false;
                          Seq.MovingDown = false;
                      }
                      if (pump == 2) afterFirst = Point16{Seq.X, Seq.Y};
                      // A wander would reload the effect and start the counter again.
                      Wander = false;
                      counter = Seq.HoldCounter;
                      EXPECT_GE(Seq.CurFrame, 1);
                      EXPECT_LE(Seq.CurFrame, 2);
                      if (pump == 33000) Press(InputKind::Key);
                  },
                  "/s", 40000),
              0);
    EXPECT_EQ(counter, 32767);
    // 30000 + 32767 stops at 32767, and the right-edge bounce takes two
    // steps off it: 0, then -32767. Wrapping would have gone elsewhere.
    EXPECT_EQ(afterFirst.X, -32767);
    // -30000 - 32767 stops at -32768; the top bounce gives 32766; the bottom
    // bounce then takes it to -32768 again.
    EXPECT_EQ(afterFirst.Y, -32768);
}

}  // namespace
