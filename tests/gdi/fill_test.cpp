// FillRect with solid and stock brushes: clipped to the surface whatever the
// rectangle, and the changed area recorded on the screen.
#include <climits>

#include "platform/test_support.h"
#include "gdi/gdi_test.h"
#include "platform/headless/headless.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

// Each test starts from a small screen painted in one known colour, fills a rectangle, then checks
// the pixels and the dirty area. The screen is small enough to compare every pixel for each
// rectangle in the table. The remaining tests cover brushes, colour order, a bitmap as the target
// and a null rectangle. Several expect a clean dirty state after a fill that paints nothing, so
// the set-up must leave none behind.
constexpr int kWidth = 12;
constexpr int kHeight = 8;
constexpr uint32_t kBackground = 0x0A0B0C;

class FillTest : public GdiTest {
protected:
    void SetUp() override {
        GdiTest::SetUp();
        // The size is set before painting so that the background covers the whole resized screen.
        headless::SetScreenSize(kWidth, kHeight);
        PaintScreen(kBackground);
    }
};

struct FillCase {
    const char* name;
    RECT rect;
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

// Right and bottom are exclusive: {2, 3, 5, 7} covers 3 x 4 pixels, and {-3, -2, 2, 3} leaves
// columns 0 to 1 and rows 0 to 2. In the extreme cases right minus left does not fit an int, so a
// width computed before clipping would overflow.
const FillCase kFillCases[] = {
    {"Inside", {2, 3, 5, 7}},
    {"OnePixel", {4, 4, 5, 5}},
    {"WholeScreen", {0, 0, kWidth, kHeight}},
    {"FullWidthRows", {0, 2, kWidth, 5}},
    {"OverEveryEdge", {-5, -5, 100, 100}},
    {"PartlyOffLeftAndTop", {-3, -2, 2, 3}},
    {"PartlyOffRightAndBottom", {10, 6, 15, 20}},
    {"WhollyOffLeft", {-5, 0, 0, 4}},
    {"WhollyOffBottom", {0, kHeight, 4, kHeight + 3}},
    {"Empty", {3, 3, 3, 6}},
    {"Inverted", {6, 6, 2, 2}},
    {"ExtremeCoordinates", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    {"ExtremeAndEmpty", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}},
};

class FillPlacementTest : public FillTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillPlacementTest, PaintsExactlyTheClippedRectangle) {
    const RECT& r = GetParam().rect;
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    // Success is expected even for rectangles that are empty, inverted or wholly off the screen.
    EXPECT_TRUE(FillRect(screenDc_, &r, brush));
    const platform::Surface& screen = headless::Screen();
    bool any = false;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Testing each pixel against the unclipped rectangle avoids repeating the clipping
            // arithmetic under test. An empty or inverted rectangle contains no pixel, so any
            // stays false.
            bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            any = any || inside;
            ASSERT_EQ(screen.At(x, y), inside ? 0x123456u : kBackground) << x << "," << y;
        }
    ASSERT_EQ(screen.Dirty(), any);
    if (any) {
        // The dirty area must be the clipped rectangle, not the one asked for: {10, 6, 15, 20}
        // records 10, 6, 12, 8.
        EXPECT_EQ(screen.dirtyLeft, std::max<LONG>(r.left, 0));
        EXPECT_EQ(screen.dirtyTop, std::max<LONG>(r.top, 0));
        EXPECT_EQ(screen.dirtyRight, std::min<LONG>(r.right, kWidth));
        EXPECT_EQ(screen.dirtyBottom, std::min<LONG>(r.bottom, kHeight));
    }
    DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, FillPlacementTest, ::testing::ValuesIn(kFillCases),
                         tovik_test::CaseNames());

TEST_F(FillTest, TheNullBrushPaintsNothing) {
    RECT all{0, 0, kWidth, kHeight};
    // A null brush counts as success, yet it must neither change a pixel nor mark the screen
    // dirty.
    EXPECT_TRUE(FillRect(screenDc_, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(headless::Screen().At(0, 0), kBackground);
    EXPECT_FALSE(headless::Screen().Dirty());
}

TEST_F(FillTest, BrushColoursKeepTheirComponents) {
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(1, 2, 3)}) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT spot{1, 1, 2, 2};
        FillRect(screenDc_, &spot, brush);
        EXPECT_EQ(GetPixel(screenDc_, 1, 1), colour);
        // A COLORREF holds red in its low byte and a surface pixel holds it in the high one, so
        // RGB(1, 2, 3) is 0x030201 as a colour and 0x010203 on the surface. Reading the surface as
        // well as GetPixel catches two swaps that cancel out.
        EXPECT_EQ(headless::Screen().At(1, 1), (uint32_t{GetRValue(colour)} << 16) |
                                                   (uint32_t{GetGValue(colour)} << 8) |
                                                   GetBValue(colour));
        DeleteObject(brush);
    }
}

TEST_F(FillTest, FillsABitmapInAMemoryContext) {
    HBITMAP bitmap = CreateFromBlock(MakeDib(3, 3, 24), 0);
    HDC memory = CreateCompatibleDC(screenDc_);
    HGDIOBJ stock = SelectObject(memory, bitmap);
    // On the 3x3 bitmap this clips to columns 1 to 2 and rows 0 to 1, so (0, 0) and (2, 2) stay
    // black.
    RECT r{1, -1, 5, 2};
    EXPECT_TRUE(FillRect(memory, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    const platform::Surface& s = *platform::BitmapSurface(bitmap);
    EXPECT_EQ(s.At(0, 0), 0u);
    EXPECT_EQ(s.At(1, 0), 0xFFFFFFu);
    EXPECT_EQ(s.At(2, 1), 0xFFFFFFu);
    EXPECT_EQ(s.At(2, 2), 0u);
    EXPECT_FALSE(headless::Screen().Dirty());
    // The earlier bitmap goes back first, because a bitmap should not be deleted while it is
    // selected into a context.
    SelectObject(memory, stock);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(FillTest, NoRectangleFails) {
    EXPECT_FALSE(FillRect(screenDc_, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_FALSE(headless::Screen().Dirty());
}

}  // namespace
}  // namespace tovik_test
