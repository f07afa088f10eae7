// The bundled demo on a 1920x1080 screen: its frames carry the black margin
// the movement needs, so nothing of the sprite is ever left behind.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "anim/state/sequence_state.h"
#include "platform/headless/headless.h"
#include "support/saver_run.h"

namespace {

// Runs the bundled demo three times on a headless screen, from three different starting tick
// counts, and inspects it from a callback that Run calls at each pump. The callback reads the
// global Seq for the sprite's place and effect, samples the screen for stray pixels, and finally
// injects a key press. The counters it fills are checked after each run, and the effects seen are
// pooled across all three.
class BundledDemo : public tovik_test::SaverRun {};

TEST_F(BundledDemo, LeavesNothingOutsideTheSpriteIn20000Passes) {
    const long passes = 20000;
    const long every = 250;
    std::set<int> allEffects;
    for (DWORD seed : {7u, 11u, 2026u}) {
        headless::Reset();
        headless::SetModulePath(std::string(TOVIK_BINARY_DIR) + "/tovik");
        headless::SetScreenSize(1920, 1080);
        headless::SetTicks(seed);
        std::set<int> effects;
        long pictures = 0;
        long loads = 0;
        int lastEffect = 0;
        std::string fault;
        Run(
            [&](long pump) {
                // A pump starts a pass; the state is what the pass before
                // it drew.
                const long finished = pump - 1;
                // Counts changes of effect, plus the first pump; the same effect twice running
                // adds nothing, so this is a lower count.
                if (Seq.EffectIndex != lastEffect || finished == 0) ++loads;
                lastEffect = Seq.EffectIndex;
                effects.insert(Seq.EffectIndex);
                // Pass 0 is left out because nothing is drawn yet. After a first fault no more
                // pictures are taken, so the message keeps the earliest one.
                if (finished > 0 && finished % every == 0 && fault.empty()) {
                    ++pictures;
                    const platform::Surface& screen = headless::Screen();
                    const int left = Seq.X, top = Seq.Y;
                    const int right = left + Seq.Widths[1], bottom = top + Seq.Heights[1];
                    for (int y = 0; y < screen.height && fault.empty(); ++y) {
                        const uint32_t* row = screen.Row(y);
                        const bool rowInside = y >= top && y < bottom;
                        for (int x = 0; x < screen.width; ++x) {
                            if (rowInside && x >= left && x < right) {
                                // Jumps over the sprite: with left 100 and right 180, x becomes
                                // 179 and the loop's increment goes on at 180.
                                x = right - 1;
                                continue;
                            }
                            // The mask drops the top byte, so only the colour counts.
                            if ((row[x] & 0xFFFFFF) != 0) {
                                fault = "seed " + std::to_string(seed) + ", pass " +
                                        std::to_string(finished) + ": pixel (" + std::to_string(x) +
                                        ", " + std::to_string(y) +
                                        ") is not black, outside the sprite at (" +
                                        std::to_string(left) + ", " + std::to_string(top) + ") " +
                                        std::to_string(right - left) + "x" +
                                        std::to_string(bottom - top);
                                break;
                            }
                        }
                    }
                }
                // Sent after the last picture, taken in this same call at pass 20000.
                if (finished == passes)
                    headless::Inject(platform::InputEvent{platform::InputKind::Key, 0, 0, 0x20, 0});
            },
            "/s", passes + 10);
        EXPECT_EQ(fault, "");
        // 20000 / 250 is 80 pictures; a run that ended early would fall short here even with no
        // fault found.
        EXPECT_EQ(pictures, passes / every) << "seed " << seed;
        // The run came back in from the sides many times, with most effects.
        EXPECT_GE(effects.size(), 5u) << "seed " << seed;
        EXPECT_GT(loads, 10) << "seed " << seed;
        allEffects.insert(effects.begin(), effects.end());
    }
    // Every effect of the demo was seen.
    EXPECT_EQ(allEffects.size(), 7u);
}

}  // namespace
