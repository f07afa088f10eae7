// Integer pixel scaling: which factor each kind of screen gets, and the
// pixels the display shows at it.
#include "platform/backend/scaling.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::PixelScale;
using platform::ScreenKind;

// 3839 / 1920 rounds down to 1 and 5120 / 1920 to 2. A width of 0 would come to 0, which is held
// at 1.
TEST(AutomaticScale, IsTheWidthOver1920RoundedDownAtLeast1) {
    struct Case {
        int width, scale;
    };
    for (Case c : {Case{640, 1}, Case{1920, 1}, Case{2560, 1}, Case{3839, 1}, Case{3840, 2},
                   Case{5120, 2}, Case{7680, 4}, Case{0, 1}})
        EXPECT_EQ(platform::AutomaticScale(c.width), c.scale) << c.width;
}

struct ScaleCase {
    const char* name;
    ScreenKind kind;
    std::optional<int> requested;
    // The width drawn into and the width of the display it is on, in display pixels; a
    // displayWidth of 0 stands for a display that is not known.
    int drawableWidth, displayWidth;
    // {2, 1} shows a surface pixel as 2 x 2 display pixels; {1, 2} shrinks 2 x 2 surface pixels
    // into one display pixel.
    PixelScale scale;
};

class ChooseScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ChooseScaleTest, Chooses) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(platform::ChooseScale(c.kind, c.requested, c.drawableWidth, c.displayWidth), c.scale);
}

// A preview's divisor comes from display width over window width: 1280 / 725 is 1.77 and gives 2,
// 1920 / 320 gives 6. On a 3840 display the monitor's own factor of 2 counts too, so 640 gives 6 /
// 2 = 3, and 6 again when 1 is requested. Two thirds of 1280 is 853.3: a window of 853 is still a
// miniature, one of 854 counts as the monitor. A drawable of width 0 gets {1, 1} even with 4
// requested.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChooseScaleTest,
    testing::Values(
        ScaleCase{"FullScreen", ScreenKind::FullScreen, std::nullopt, 1920, 1920, {1, 1}},
        ScaleCase{
            "FullScreenHighDensity", ScreenKind::FullScreen, std::nullopt, 3840, 3840, {2, 1}},
        ScaleCase{"TurnedOff", ScreenKind::FullScreen, 1, 3840, 3840, {1, 1}},
        ScaleCase{"Requested", ScreenKind::FullScreen, 3, 1920, 1920, {3, 1}},
        // The root spans every monitor: the display, not the root, decides.
        ScaleCase{"RootOverTwoMonitors", ScreenKind::Root, std::nullopt, 3840, 1920, {1, 1}},
        ScaleCase{"OwnWindow", ScreenKind::OwnWindow, std::nullopt, 800, 3840, {2, 1}},
        ScaleCase{"OwnWindowSmall", ScreenKind::OwnWindow, std::nullopt, 800, 1920, {1, 1}},
        // A daemon's window over a whole monitor is the full screen...
        ScaleCase{"DaemonMonitor", ScreenKind::DaemonWindow, std::nullopt, 1920, 1920, {1, 1}},
        ScaleCase{
            "DaemonMonitorHighDensity", ScreenKind::DaemonWindow, std::nullopt, 3840, 3840, {2, 1}},
        ScaleCase{"DaemonMonitorTurnedOff", ScreenKind::DaemonWindow, 1, 3840, 3840, {1, 1}},
        // ...and its preview a miniature of it.
        ScaleCase{"Preview", ScreenKind::DaemonWindow, std::nullopt, 725, 1280, {1, 2}},
        ScaleCase{"SmallPreview", ScreenKind::DaemonWindow, std::nullopt, 320, 1920, {1, 6}},
        ScaleCase{"PreviewHighDensity", ScreenKind::DaemonWindow, std::nullopt, 640, 3840, {1, 3}},
        ScaleCase{"PreviewTurnedOff", ScreenKind::DaemonWindow, 1, 640, 3840, {1, 6}},
        ScaleCase{"TwoThirds", ScreenKind::DaemonWindow, std::nullopt, 853, 1280, {1, 2}},
        ScaleCase{"OverTwoThirds", ScreenKind::DaemonWindow, std::nullopt, 854, 1280, {1, 1}},
        ScaleCase{"NoDisplayKnown", ScreenKind::DaemonWindow, std::nullopt, 400, 0, {1, 1}},
        ScaleCase{"NoDrawable", ScreenKind::FullScreen, 4, 0, 1920, {1, 1}}),
    tovik_test::CaseNames());

TEST(LogicalSize, DividesOrMultiplies) {
    int w = 0, h = 0;
    // The odd last row does not make half a pixel: 2161 / 2 gives 1080.
    platform::LogicalSize(PixelScale{2, 1}, 3840, 2161, w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    platform::LogicalSize(PixelScale{1, 3}, 300, 200, w, h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 600);
    // 10 / 16 would be 0; a size stays at least 1 x 1.
    platform::LogicalSize(PixelScale{16, 1}, 10, 10, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

// Goes from surface pixels to the display pixels they touch, with right and bottom exclusive. When
// shrinking by 4, left and top round down (1 / 4 to 0) while right and bottom round up (9 / 4 to
// 3).
TEST(DisplayRect, CoversTheScaledPixels) {
    using platform::PixelRect;
    EXPECT_EQ(platform::DisplayRect(PixelScale{3, 1}, PixelRect{1, 2, 4, 5}),
              (PixelRect{3, 6, 12, 15}));
    // A part of a block still changes the whole block.
    EXPECT_EQ(platform::DisplayRect(PixelScale{1, 4}, PixelRect{1, 4, 9, 8}),
              (PixelRect{0, 1, 3, 2}));
}

// Red holds the column and green the row, so the pixels all differ while both sides are at most
// 16. The fixed blue keeps even the pixel at 0, 0 from being black, which would look like one
// never written.
platform::Surface Pattern(int width, int height) {
    platform::Surface s;
    s.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.Row(y)[x] = static_cast<uint32_t>((x * 16) << 16 | (y * 16) << 8 | 0x40);
    return s;
}

TEST(ScaleInto, UpIsNearestNeighbour) {
    platform::Surface from = Pattern(3, 2), to;
    to.Resize(7, 5);  // one column and row more than 3 x 2 at 2
    platform::ScaleInto(from, to, PixelScale{2, 1}, {0, 0, 7, 5});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(to.At(x, y), from.At(x / 2, y / 2)) << x << "," << y;
    // What no surface pixel covers stays as it was: black.
    for (int y = 0; y < 5; ++y) EXPECT_EQ(to.At(6, y), 0u);
    for (int x = 0; x < 7; ++x) EXPECT_EQ(to.At(x, 4), 0u);
    // The dirty area ends with the pixels written, 3 x 2 at 2, not with the 7 x 5 rectangle asked
    // for.
    EXPECT_EQ(to.dirtyRight, 6);
    EXPECT_EQ(to.dirtyBottom, 4);
}

TEST(ScaleInto, DownAveragesEachBlock) {
    platform::Surface from, to;
    from.Resize(4, 2);
    // One block of one colour keeps it; the other mixes white and black.
    for (int y = 0; y < 2; ++y) {
        from.Row(y)[0] = from.Row(y)[1] = 0x204060;
        // Two white and two black pixels make a channel sum of 510; 510 / 4 is 127.5, which is
        // expected to round up to 0x80.
        from.Row(y)[2] = 0xFFFFFF;
        from.Row(y)[3] = 0;
    }
    to.Resize(2, 1);
    platform::ScaleInto(from, to, PixelScale{1, 2}, {0, 0, 2, 1});
    EXPECT_EQ(to.At(0, 0), 0x204060u);
    EXPECT_EQ(to.At(1, 0), 0x808080u);
}

TEST(ScaleInto, OnlyTheRectangleGiven) {
    platform::Surface from = Pattern(4, 4), to;
    to.Resize(8, 8);
    // The rectangle is in display pixels: at 2, columns and rows 2 and 3 are the block of surface
    // pixel 1, 1. The pixels at 1, 1 and 4, 4 touch its corners from outside and must stay black.
    platform::ScaleInto(from, to, PixelScale{2, 1}, {2, 2, 4, 4});
    EXPECT_EQ(to.At(2, 2), from.At(1, 1));
    EXPECT_EQ(to.At(1, 1), 0u);
    EXPECT_EQ(to.At(4, 4), 0u);
    EXPECT_EQ(to.dirtyLeft, 2);
    EXPECT_EQ(to.dirtyRight, 4);
}

// Rectangles that start or end inside a surface pixel's block: exactly the
// display pixels asked for are written, each the surface pixel over it.
TEST(ScaleInto, RectanglesThatCutThroughBlocks) {
    const platform::Surface from = Pattern(9, 4);
    for (int up : {2, 3}) {
        for (platform::PixelRect rect : {platform::PixelRect{1, 1, 8, 3},
                                         {3, 0, 6, 2},
                                         {0, 2, 1, 5},
                                         {5, 1, 17, 4},
                                         {1, 0, 18, 12}}) {
            SCOPED_TRACE(testing::Message() << "at " << up << ": " << rect.left << "," << rect.top
                                            << " to " << rect.right << "," << rect.bottom);
            platform::Surface to;
            to.Resize(9 * up, 4 * up);
            for (int y = 0; y < to.height; ++y)
                for (int x = 0; x < to.width; ++x) to.Row(y)[x] = 0xABCDEF;
            platform::ScaleInto(from, to, PixelScale{up, 1}, rect);
            for (int y = 0; y < to.height; ++y)
                for (int x = 0; x < to.width; ++x) {
                    bool inside =
                        x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                    ASSERT_EQ(to.At(x, y), inside ? from.At(x / up, y / up) : 0xABCDEFu)
                        << x << "," << y;
                }
        }
    }
}

// At 2 the pixels are stored four at a time where the rows allow it: rows
// of every stride and rectangles from every column modulo 4 get the same
// pixels.
TEST(ScaleInto, AtTwoWhateverTheRowsAlignment) {
    const platform::Surface from = Pattern(13, 3);
    for (int width : {26, 27, 28, 29, 30}) {
        for (int left : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << width << " wide from " << left);
            platform::Surface to;
            to.Resize(width, 6);
            platform::ScaleInto(from, to, PixelScale{2, 1}, {left, 1, width, 6});
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool inside = x >= left && x < 26 && y >= 1;
                    ASSERT_EQ(to.At(x, y), inside ? from.At(x / 2, y / 2) : 0u) << x << "," << y;
                }
        }
    }
}

}  // namespace
