// BitBlt and GetPixel: copies clipped to both surfaces whatever the
// coordinates, the changed area recorded on the screen, and the other
// raster operations.
#include <climits>

#include "platform/violations.h"
#include "platform/test_support.h"
#include "gdi/gdi_test.h"
#include "platform/headless/headless.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

// Checks BitBlt and GetPixel by copying a small patterned sprite onto a small screen and comparing
// single pixels afterwards. The fixture paints the screen in one colour and selects the sprite
// into a memory context; each test then draws through the contexts and reads the result from the
// screen surface, a bitmap's surface or GetPixel. The placement cases work out for each screen
// pixel what a clipped copy must leave there, and from that the exact area that must be recorded
// as changed. The remaining tests cover window origins, overlapping copies, the shared stock
// bitmap and the raster operations that need no source.
constexpr int kScreenWidth = 16;
constexpr int kScreenHeight = 12;
constexpr int kSpriteWidth = 6;
constexpr int kSpriteHeight = 5;
// Must differ from each sprite pixel, or a copied pixel and an untouched one would look alike.
constexpr uint32_t kBackground = 0x0A0B0C;

// A small screen and a sprite of PatternPixel in a memory context.
class BlitTest : public GdiTest {
protected:
    void SetUp() override {
        GdiTest::SetUp();
        headless::SetScreenSize(kScreenWidth, kScreenHeight);
        // Tests that draw nothing expect Dirty() to be false afterwards, so this painting must not
        // count as a recorded change.
        PaintScreen(kBackground);
        sprite_ = MakePatternBitmap(kSpriteWidth, kSpriteHeight);
        spriteDc_ = CreateCompatibleDC(screenDc_);
        stockBitmap_ = SelectObject(spriteDc_, sprite_);
    }
    void TearDown() override {
        // The order matters: the sprite leaves the context before either is deleted, since an
        // object that is still selected cannot be deleted.
        SelectObject(spriteDc_, stockBitmap_);
        DeleteDC(spriteDc_);
        DeleteObject(sprite_);
        GdiTest::TearDown();
    }
    const platform::Surface& Screen() { return headless::Screen(); }

    HBITMAP sprite_ = nullptr;
    HDC spriteDc_ = nullptr;
    HGDIOBJ stockBitmap_ = nullptr;
};

struct Placement {
    const char* name;
    // In the order BitBlt takes them: the destination corner, the extent, then the source corner.
    int x, y, cx, cy, x1, y1;
};

// GoogleTest finds this by argument lookup and prints the name when a case fails, in place of the
// raw bytes of the struct.
void PrintTo(const Placement& p, std::ostream* out) {
    *out << p.name;
}

// Coordinates go to the ends of int so that sums such as x + cx would overflow if done in 32 bits.
// FarOffWithALongExtent still copies: screen column 0 is 1000000 into the extent, and -999998 +
// 1000000 gives sprite column 2. SmallestCoordinatesLargestExtent ends at INT_MIN + INT_MAX = -1,
// just before the screen, and copies nothing.
const Placement kPlacements[] = {
    {"Inside", 2, 3, 6, 5, 0, 0},
    {"PartOfTheSprite", 4, 4, 3, 2, 2, 1},
    {"PartlyOffLeft", -3, 2, 6, 5, 0, 0},
    {"PartlyOffTop", 2, -4, 6, 5, 0, 0},
    {"PartlyOffRight", 13, 2, 6, 5, 0, 0},
    {"PartlyOffBottom", 2, 9, 6, 5, 0, 0},
    {"PartlyOffTheCorner", 14, 10, 6, 5, 0, 0},
    {"OverEveryEdge", -2, -2, 20, 16, 0, 0},
    {"WhollyOffLeft", -6, 2, 6, 5, 0, 0},
    {"WhollyOffRight", 16, 2, 6, 5, 0, 0},
    {"WhollyOffTop", 2, -5, 6, 5, 0, 0},
    {"WhollyOffBottom", 2, 12, 6, 5, 0, 0},
    {"SourceStartsBeforeTheSprite", 2, 2, 6, 5, -2, -1},
    {"SourceRunsPastTheSprite", 2, 2, 6, 5, 4, 3},
    {"SourceWhollyOutsideTheSprite", 2, 2, 6, 5, 6, 0},
    {"ExtentLargerThanEither", 0, 0, 100, 100, 0, 0},
    {"FarOffWithALongExtent", -1000000, 0, 2000000, 5, -999998, 0},
    {"LargestCoordinates", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0},
    {"SmallestCoordinatesLargestExtent", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
    {"SmallestSource", 0, 0, 6, 5, INT_MIN, INT_MIN},
    {"LargestSource", 0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    {"NegativeExtent", 5, 5, -3, 2, 0, 0},
    {"EmptyExtent", 5, 5, 3, 0, 0, 0},
};

class BlitPlacementTest : public BlitTest, public ::testing::WithParamInterface<Placement> {};

// Every screen pixel is what the copy, clipped to both surfaces, puts there
// or the background; the recorded change is exactly the pixels written.
TEST_P(BlitPlacementTest, CopiesExactlyTheOverlap) {
    const Placement& p = GetParam();
    // Success is expected even where nothing is copied, as with a negative extent or a source
    // wholly outside the sprite.
    EXPECT_TRUE(BitBlt(screenDc_, p.x, p.y, p.cx, p.cy, spriteDc_, p.x1, p.y1, SRCCOPY));
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // 64 bits, because x - INT_MIN does not fit an int. For PartlyOffLeft, screen column 0
            // gives rx = 0 + 3 = 3 and so sprite column 3; columns 0 to 2 are copied and column 3
            // is not, as sx would be 6.
            int64_t rx = int64_t{x} - p.x;
            int64_t ry = int64_t{y} - p.y;
            int64_t sx = p.x1 + rx;
            int64_t sy = p.y1 + ry;
            bool copied = rx >= 0 && rx < p.cx && ry >= 0 && ry < p.cy && sx >= 0 &&
                          sx < kSpriteWidth && sy >= 0 && sy < kSpriteHeight;
            uint32_t expected =
                copied ? PatternPixel(static_cast<int>(sx), static_cast<int>(sy)) : kBackground;
            ASSERT_EQ(Screen().At(x, y), expected) << "at " << x << "," << y;
            if (copied) {
                // The right and bottom edges are exclusive, hence the + 1: PartlyOffLeft must
                // record 0 to 3 across and 2 to 7 down.
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    // Still at its starting value, so no pixel was copied and no change may be recorded.
    if (left == INT_MAX) {
        EXPECT_FALSE(Screen().Dirty());
        return;
    }
    EXPECT_EQ(Screen().dirtyLeft, left);
    EXPECT_EQ(Screen().dirtyTop, top);
    EXPECT_EQ(Screen().dirtyRight, right);
    EXPECT_EQ(Screen().dirtyBottom, bottom);
}

INSTANTIATE_TEST_SUITE_P(Placements, BlitPlacementTest, ::testing::ValuesIn(kPlacements),
                         tovik_test::CaseNames());

// Window (x, y) is screen (x - 4, y + 10), so only sprite columns 4 and 5 and rows 0 and 1 reach
// the screen.
TEST_F(BlitTest, ThroughAWindowOriginIsClippedToTheScreen) {
    HDC window = platform::CreateWindowDC(kWindow, -4, 10);
    EXPECT_TRUE(BitBlt(window, 0, 0, kSpriteWidth, kSpriteHeight, spriteDc_, 0, 0, SRCCOPY));
    EXPECT_EQ(Screen().At(0, 10), PatternPixel(4, 0));
    EXPECT_EQ(Screen().At(1, 11), PatternPixel(5, 1));
    EXPECT_EQ(Screen().At(2, 11), kBackground);
    // Reading through the origin: the screen's (0, 10) is the window's (4, 0).
    EXPECT_EQ(GetPixel(window, 4, 0), AsColorref(PatternPixel(4, 0)));
    // This is screen (0, 12), one row below the last.
    EXPECT_EQ(GetPixel(window, 4, 2), CLR_INVALID);
    platform::DestroyWindowDC(window);
}

TEST_F(BlitTest, BetweenBitmaps) {
    HBITMAP target = CreateFromBlock(MakeDib(4, 3, 24), 0);
    HDC targetDc = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = SelectObject(targetDc, target);
    // From (3, 2) the sprite has 3 columns and 3 rows left, and from (1, 1) the target has room
    // for 3 columns and 2 rows, so 3x2 pixels are copied and the last, (3, 2), comes from sprite
    // (5, 3).
    EXPECT_TRUE(BitBlt(targetDc, 1, 1, 10, 10, spriteDc_, 3, 2, SRCCOPY));
    const platform::Surface& s = *platform::BitmapSurface(target);
    EXPECT_EQ(s.At(0, 0), 0u);
    EXPECT_EQ(s.At(1, 1), PatternPixel(3, 2));
    EXPECT_EQ(s.At(3, 2), PatternPixel(5, 3));
    EXPECT_EQ(s.At(0, 2), 0u);
    EXPECT_EQ(GetPixel(targetDc, 2, 1), AsColorref(PatternPixel(4, 2)));
    EXPECT_FALSE(Screen().Dirty());
    SelectObject(targetDc, stock);
    DeleteDC(targetDc);
    DeleteObject(target);
}

TEST_F(BlitTest, OverlappingCopiesOnOneSurface) {
    struct Shift {
        int dx, dy;
    };
    // The shifts go in different directions because no single fixed copying order suits them all:
    // with {1, 1}, a copy from the top left would overwrite the source of sprite pixel (1, 1)
    // before reading it. The longest shift down ends at row 11, the screen's last, so nothing is
    // clipped.
    for (Shift shift : {Shift{1, 1}, Shift{-1, -1}, Shift{2, -1}, Shift{-2, 1}, Shift{0, 3}}) {
        PaintScreen(kBackground);
        ASSERT_TRUE(BitBlt(screenDc_, 4, 4, kSpriteWidth, kSpriteHeight, spriteDc_, 0, 0, SRCCOPY));
        ASSERT_TRUE(BitBlt(screenDc_, 4 + shift.dx, 4 + shift.dy, kSpriteWidth, kSpriteHeight,
                           screenDc_, 4, 4, SRCCOPY));
        for (int y = 0; y < kSpriteHeight; ++y)
            for (int x = 0; x < kSpriteWidth; ++x)
                ASSERT_EQ(Screen().At(4 + shift.dx + x, 4 + shift.dy + y), PatternPixel(x, y))
                    << "shift " << shift.dx << "," << shift.dy << " at " << x << "," << y;
    }
}

TEST_F(BlitTest, TheStockBitmapReadsAsOneBlackPixel) {
    HDC empty = CreateCompatibleDC(nullptr);
    // The source is 1x1, so a 5x5 request shrinks to one pixel and its neighbours keep the
    // background.
    EXPECT_TRUE(BitBlt(screenDc_, 3, 3, 5, 5, empty, 0, 0, SRCCOPY));
    EXPECT_EQ(Screen().At(3, 3), 0u);
    EXPECT_EQ(Screen().At(4, 3), kBackground);
    EXPECT_EQ(Screen().At(3, 4), kBackground);
    DeleteDC(empty);
}

// All memory contexts share the stock bitmap, so a drawing that stuck would show up in every new
// one. The calls still report success.
TEST_F(BlitTest, DrawingOnTheStockBitmapChangesNothing) {
    HDC empty = CreateCompatibleDC(nullptr);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RECT all{0, 0, 1, 1};
    EXPECT_TRUE(BitBlt(empty, 0, 0, 1, 1, spriteDc_, 1, 1, SRCCOPY));
    EXPECT_TRUE(FillRect(empty, &all, white));
    // No source context is needed, as WHITENESS reads no source pixels.
    EXPECT_TRUE(BitBlt(empty, 0, 0, 1, 1, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(GetPixel(empty, 0, 0), RGB(0, 0, 0));
    HDC another = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetPixel(another, 0, 0), RGB(0, 0, 0));
    DeleteDC(another);
    DeleteDC(empty);
}

TEST_F(BlitTest, BlacknessAndWhitenessFillTheClippedArea) {
    EXPECT_TRUE(BitBlt(screenDc_, -2, -2, 4, 4, nullptr, 0, 0, WHITENESS));
    EXPECT_TRUE(BitBlt(screenDc_, 14, 10, 10, 10, spriteDc_, 0, 0, BLACKNESS));
    EXPECT_EQ(Screen().At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(Screen().At(1, 1), 0xFFFFFFu);
    EXPECT_EQ(Screen().At(2, 2), kBackground);
    EXPECT_EQ(Screen().At(14, 10), 0u);
    EXPECT_EQ(Screen().At(15, 11), 0u);
    EXPECT_EQ(Screen().At(13, 11), kBackground);
    // The recorded area spans both fills: the left edge comes from the white one, the bottom from
    // the black one.
    EXPECT_EQ(Screen().dirtyLeft, 0);
    EXPECT_EQ(Screen().dirtyBottom, kScreenHeight);
}

TEST_F(BlitTest, OtherRasterOperationsAreRefused) {
    const DWORD kSrcPaint = 0x00EE0086;
    const DWORD kDstInvert = 0x00550009;
    for (DWORD rop : {kSrcPaint, kDstInvert, DWORD{0}}) {
        EXPECT_FALSE(BitBlt(screenDc_, 0, 0, 4, 4, spriteDc_, 0, 0, rop)) << std::hex << rop;
    }
    EXPECT_EQ(Screen().At(0, 0), kBackground);
    EXPECT_FALSE(Screen().Dirty());
    // A refused operation returns FALSE without being noted as a violation.
    EXPECT_TRUE(platform::Violations().empty());
}

TEST_F(BlitTest, GetPixelGivesColorrefsInsideAndInvalidOutside) {
    ASSERT_TRUE(BitBlt(screenDc_, 0, 0, 1, 1, spriteDc_, 5, 4, SRCCOPY));
    // Sprite pixel (5, 4) holds its row in green and its column in blue, so swapped channels or
    // swapped coordinates would show.
    EXPECT_EQ(GetPixel(screenDc_, 0, 0), RGB(0x40, 4, 5));
    EXPECT_EQ(GetPixel(spriteDc_, 5, 4), RGB(0x40, 4, 5));
    struct Spot {
        int x, y;
    };
    for (Spot spot : {Spot{-1, 0}, Spot{0, -1}, Spot{kScreenWidth, 0}, Spot{0, kScreenHeight},
                      Spot{INT_MIN, INT_MAX}}) {
        EXPECT_EQ(GetPixel(screenDc_, spot.x, spot.y), CLR_INVALID) << spot.x << "," << spot.y;
    }
    EXPECT_EQ(GetPixel(spriteDc_, kSpriteWidth, 0), CLR_INVALID);
}

}  // namespace
}  // namespace tovik_test
