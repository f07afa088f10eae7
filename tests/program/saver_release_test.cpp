// What a saver run makes, it releases: frames, palettes, contexts.
#include <gtest/gtest.h>

#include "platform/violations.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "anim/frames.h"
#include "anim/state/sequence_state.h"
#include "seqdata/sequence_loader.h"
#include "platform/headless/headless.h"
#include "support/saver_run.h"
#include "support/saver_window.h"

namespace {

using platform::InputKind;
using tovik_test::BmpLayout;
using tovik_test::SaverRun;
using tovik_test::SolidFrame;

// A test bitmap of diagonal bands in 3-pixel blocks. The pixel function yields a number from 0 to
// 3, a position in the four colours: at (4, 7) it is 1 + 2 = 3, and at (6, 6) it is 4 % 4 = 0.
BmpLayout Indexed(int bits, int width, int height) {
    BmpLayout bmp;
    bmp.bits = bits;
    bmp.width = width;
    bmp.height = height;
    bmp.colors = {0x000000, 0xFFFFFF, 0xFF8000, 0x2040FF};
    bmp.pixel = [](int x, int y) { return static_cast<uint32_t>((x / 3 + y / 3) % 4); };
    return bmp;
}

class Release : public SaverRun {};

TEST_F(Release, AnEffectWithoutFramesStillReleasesTheSlotsOfTheOneBefore) {
    for (int i = 1; i <= 10; ++i)
        Home().WriteFrame("f" + std::to_string(i) + ".bmp", SolidFrame(8, 8, 0xFFFFFF));
    std::vector<std::string> ten;
    for (int i = 1; i <= 10; ++i) ten.push_back("f" + std::to_string(i) + ".bmp");
    Home().WriteSequence(10, {{"Ten", "S|2|1", ten}});
    // Opened directly instead of through Run, so that the effect can be reloaded while the window
    // still holds the ten bitmaps.
    HWND window = tovik_test::OpenSaverWindow();
    ASSERT_EQ(platform::LiveObjects().bitmaps, 10);
    // Reloading with an effect of no frames leaves FrameCount 0.
    Home().WriteSequence(10, {{"None", "S|2|1", {}}});
    LoadSequence(window, Seq);
    ASSERT_EQ(Seq.FrameCount, 0);
    // The empty effect has replaced none of the ten slots. The close below must therefore go by
    // the slots: a release that counted up to FrameCount, now 0, would free nothing.
    ASSERT_EQ(platform::LiveObjects().bitmaps, 10);
    tovik_test::CloseSaverWindow(window);
    EXPECT_EQ(platform::LiveObjects().bitmaps, 0);
    // Slots count from 1, so MaxFrames itself is included. A handle left in a slot could be
    // deleted a second time by a later release.
    for (int i = 1; i <= MaxFrames; ++i)
        EXPECT_EQ(Seq.Bitmaps[i], nullptr) << "slot " << i << " is cleared";
}

TEST_F(Release, TheScreenIsBlackAfterTheSaver) {
    Home().WriteFrame("a.bmp", SolidFrame(40, 40, 0xFFFFFF));
    Home().WriteSequence(10, {{"A", "Fixed|2|3", {"a.bmp"}}});
    bool drawn = false;
    EXPECT_EQ(Run([&](long pump) {
                  if (pump == 5) {
                      // Read at the sprite's corner while the saver still runs. Without this proof
                      // of drawing, a saver that never drew would also pass the black-screen
                      // check.
                      drawn = headless::Screen().At(Seq.X, Seq.Y) == 0xFFFFFF;
                      Press(InputKind::Key);
                  }
              }),
              0);
    EXPECT_TRUE(drawn);
    const auto& screen = headless::Screen();
    // ASSERT stops at the first wrong pixel; EXPECT could report one failure for each pixel of the
    // screen.
    for (uint32_t pixel : screen.pixels) ASSERT_EQ(pixel, 0u);
}

TEST_F(Release, PalettesGoWhateverTheDepthOfTheLastFrames) {
    struct Case {
        const char* what;
        std::vector<int> depths;
    };
    // Mixed depths put the palette's owner first, last or on both sides of a true-colour frame, so
    // a release that looked only at the last frame's depth would miss some.
    const Case cases[] = {
        {"256 colours, then true colour", {8, 24}},
        {"16 colours, then monochrome", {4, 1}},
        {"true colour only", {24, 24}},
        {"16 then 256 colours", {4, 8}},
        {"256, true colour, 16", {8, 24, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (size_t i = 0; i < c.depths.size(); ++i) {
            std::string name = "d" + std::to_string(i) + ".bmp";
            Home().WriteFrame(name, Indexed(c.depths[i], 16, 16));
            names.push_back(name);
        }
        Home().WriteSequence(10, {{"E", "S|2|1", names}});
        // Starts at -1, which matches neither expected count, so a run whose hook is never called
        // fails.
        int palettes = -1;
        EXPECT_EQ(Run([&](long pump) {
                      palettes = platform::LiveObjects().palettes;
                      if (pump == 3) Press(InputKind::Key);
                  }),
                  0);
        bool anyIndexed = false;
        for (int d : c.depths) anyIndexed |= d == 4 || d == 8;
        // With depths 8, 24, 4 two frames bring a palette but one is expected, so the older must
        // go during loading, not at the end.
        EXPECT_EQ(palettes, anyIndexed ? 1 : 0) << "only the newest palette lives while it runs";
        EXPECT_EQ(platform::LiveObjects(), platform::ObjectCounts{});
        EXPECT_EQ(Seq.Palette, nullptr);
    }
}

TEST_F(Release, SaverRunsOneAfterAnotherLeaveNothingBehind) {
    Home().WriteFrame("a.bmp", Indexed(8, 30, 20));
    Home().WriteSequence(10, {{"A", "S|2|3", {"a.bmp"}}});
    // Counts across all three runs, unlike the hook's own argument. The key comes at pumps 4, 8
    // and 12, ending one run each time, hence the total of 12.
    long pumps = 0;
    EXPECT_EQ(Run(
                  [&](long) {
                      ++pumps;
                      EXPECT_EQ(platform::LiveObjects().memoryDCs, 1);
                      if (pumps % 4 == 0) Press(InputKind::Key);
                  },
                  "/s /s -s"),
              0);
    EXPECT_EQ(pumps, 12);
    EXPECT_EQ(MemDC, nullptr);
}

TEST_F(Release, ASoakOfManyReloadsEndsAsCleanAsAShortRun) {
    // Small screen and big steps: edges, wanders and reloads come often.
    headless::SetScreenSize(320, 200);
    Home().WriteFrame("p8a.bmp", Indexed(8, 48, 40));
    Home().WriteFrame("p8b.bmp", Indexed(8, 40, 48));
    Home().WriteFrame("p4.bmp", Indexed(4, 30, 30));
    Home().WriteFrame("p1.bmp", Indexed(1, 33, 17));
    Home().WriteFrame("rgb.bmp", SolidFrame(25, 60, 0x3080FF));
    // Neighbouring effects differ in depth and frame count, and gone.bmp is never written, so
    // reloads also pass through empty and failed slots. The longest list has four frames, which is
    // where the limit of 4 live bitmaps below comes from.
    Home().WriteSequence(5, {
                                {"Eight", "Spin|2|13", {"p8a.bmp", "p8b.bmp", "p8a.bmp"}},
                                {"Mixed", "Random|2|9", {"rgb.bmp", "p4.bmp", "p1.bmp", "p8b.bmp"}},
                                {"Empty", "S|2|7", {}},
                                {"Missing", "S|2|11", {"gone.bmp", "p4.bmp"}},
                                {"Mono", "Still|2|17", {"p1.bmp"}},
                            });
    auto run = [&](long passes, int& reloads) {
        reloads = 0;
        bool wandering = false;
        std::string broken;
        Run(
            [&](long pump) {
                platform::ObjectCounts live = platform::LiveObjects();
                // Only the first broken pump is kept, so a lasting fault gives one message instead
                // of up to 100000.
                if (broken.empty() &&
                    (live.memoryDCs != 1 || live.windowDCs != 1 || live.palettes > 1 ||
                     live.bitmaps > 4 || live.brushes != 0 || platform::LiveGlobalBlocks() != 0 ||
                     platform::LiveFiles() != 0 || !platform::Violations().empty()))
                    broken = "at pump " + std::to_string(pump);
                // A reload shows as Wander going from true to false between two pumps.
                if (wandering && !Wander) ++reloads;
                wandering = Wander;
                // The first pump comes before any pass, so 50 passes need the key at pump 51.
                if (pump == passes + 1) Press(InputKind::Key);
            },
            "/s", passes + 10);
        EXPECT_EQ(broken, "") << "objects piled up or the rules were broken";
        return platform::LiveObjects();
    };
    int shortReloads = 0, longReloads = 0;
    platform::ObjectCounts afterShort = run(50, shortReloads);
    platform::ObjectCounts afterLong = run(100000, longReloads);
    // An object lost per reload would make the long run's counts exceed the short one's.
    EXPECT_EQ(afterShort, afterLong);
    EXPECT_EQ(afterLong, platform::ObjectCounts{});
    EXPECT_GT(longReloads, 50) << "the soak should wander off and reload often";
}

}  // namespace
