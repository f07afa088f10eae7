// The object table: stock objects, counting, handles that are never given
// out twice, and the reset between tests.
#include <set>

#include "platform/violations.h"
#include "platform/test_support.h"
#include "platform/gdi/gdi.h"
#include "gdi/gdi_test.h"

namespace tovik_test {
namespace {

using ObjectsTest = GdiTest;

// The Windows headers number the six brushes 0 to 5 and put WHITE_PEN at 6, so 6 serves below as
// an index with no stock object here.
constexpr int kStockIndices[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH,     DKGRAY_BRUSH,
                                 BLACK_BRUSH, NULL_BRUSH,   DEFAULT_PALETTE};

// Each index is asked for twice: the second answer must be the same handle, and the set then shows
// whether two indices share one.
TEST_F(ObjectsTest, StockObjectsAreDistinctStableAndUncounted) {
    std::set<HGDIOBJ> seen;
    for (int index : kStockIndices) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        EXPECT_EQ(GetStockObject(index), stock) << index;
        seen.insert(stock);
    }
    // A set drops duplicates, so a size of 7 means that the seven indices gave seven different
    // handles.
    EXPECT_EQ(seen.size(), std::size(kStockIndices));
    // Only the fixture's window context is counted.
    EXPECT_EQ(platform::LiveObjects(), (platform::ObjectCounts{0, 0, 0, 0, 1}));
    // One index below the range and one between the brushes and the palette; both give null and
    // not some neighbouring object.
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(6), nullptr);
}

TEST_F(ObjectsTest, DeletingAStockObjectSucceedsAndKeepsIt) {
    for (int index : kStockIndices) {
        HGDIOBJ stock = GetStockObject(index);
        // Deleting a stock object reports success but has no effect. Asking for the index again
        // must give the old handle, and the fill further down shows that the brush behind it still
        // paints.
        EXPECT_TRUE(DeleteObject(stock)) << index;
        EXPECT_EQ(GetStockObject(index), stock);
    }
    // The screen starts in a colour other than the brush's grey, so a fill that did nothing would
    // fail the pixel check.
    PaintScreen(0x123456);
    RECT all{0, 0, 4, 4};
    EXPECT_TRUE(FillRect(screenDc_, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))));
    EXPECT_EQ(GetPixel(screenDc_, 1, 1), RGB(0x80, 0x80, 0x80));
    EXPECT_TRUE(platform::Violations().empty());
}

TEST_F(ObjectsTest, StockBrushesPaintTheirColours) {
    struct Case {
        int index;
        COLORREF colour;
    };
    const Case cases[] = {
        {WHITE_BRUSH, RGB(255, 255, 255)},   {LTGRAY_BRUSH, RGB(0xC0, 0xC0, 0xC0)},
        {GRAY_BRUSH, RGB(0x80, 0x80, 0x80)}, {DKGRAY_BRUSH, RGB(0x40, 0x40, 0x40)},
        {BLACK_BRUSH, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // Repainting for each case keeps the previous brush's colour from passing for this one's.
        PaintScreen(0x123456);
        // The right and bottom edges are exclusive, so this rectangle covers the single pixel (2,
        // 3), which is the one read back.
        RECT spot{2, 3, 3, 4};
        ASSERT_TRUE(FillRect(screenDc_, &spot, static_cast<HBRUSH>(GetStockObject(c.index))));
        EXPECT_EQ(GetPixel(screenDc_, 2, 3), c.colour) << c.index;
    }
}

TEST_F(ObjectsTest, LiveObjectsCountsEachKind) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // LOGPALETTE declares room for one entry, so a palette of one colour needs no extra memory
    // after the struct.
    LOGPALETTE logical{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE palette = CreatePalette(&logical);
    HBITMAP bitmap = MakePatternBitmap(2, 2);
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(brush && palette && bitmap && memory);
    // One object of each kind was made here except the window context, which is the fixture's, so
    // each count is 1.
    EXPECT_EQ(platform::LiveObjects(), (platform::ObjectCounts{1, 1, 1, 1, 1}));

    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(platform::LiveObjects(), (platform::ObjectCounts{0, 0, 0, 0, 1}));
}

// Both objects die at the end of each round, so a table that reused freed slots would repeat a
// handle in the next one. Brushes and contexts go into the same set, so a handle may not be
// repeated across kinds either.
TEST_F(ObjectsTest, HandlesAreNeverGivenOutTwice) {
    std::set<HGDIOBJ> seen;
    for (int i = 0; i < 50; ++i) {
        HBRUSH brush = CreateSolidBrush(RGB(i, 0, 0));
        HDC memory = CreateCompatibleDC(nullptr);
        EXPECT_TRUE(seen.insert(brush).second);
        EXPECT_TRUE(seen.insert(memory).second);
        DeleteObject(brush);
        DeleteDC(memory);
    }
}

TEST_F(ObjectsTest, BitmapSurfaceNamesOnlyLiveBitmaps) {
    HBITMAP bitmap = MakePatternBitmap(3, 2);
    const platform::Surface* surface = platform::BitmapSurface(bitmap);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, 3);
    EXPECT_EQ(surface->height, 2);
    // (2, 1) is the last pixel of the last row. Reading 0x400102 there shows that rows are in
    // order and that the source's padding, 9 bytes filled up to 12 per row, was skipped.
    EXPECT_EQ(surface->At(2, 1), PatternPixel(2, 1));

    HBRUSH brush = CreateSolidBrush(0);
    // A handle of another kind, a null handle and a deleted one all give null. None of them counts
    // as a violation, which the last check of this test confirms, so callers can use the lookup to
    // ask whether a bitmap is alive.
    EXPECT_EQ(platform::BitmapSurface(reinterpret_cast<HBITMAP>(brush)), nullptr);
    EXPECT_EQ(platform::BitmapSurface(nullptr), nullptr);
    DeleteObject(brush);
    DeleteObject(bitmap);
    EXPECT_EQ(platform::BitmapSurface(bitmap), nullptr);
    EXPECT_TRUE(platform::Violations().empty());
}

TEST_F(ObjectsTest, ResetDropsEverythingButTheStockObjects) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    HGDIOBJ palette = GetStockObject(DEFAULT_PALETTE);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HDC memory = CreateCompatibleDC(nullptr);
    // The brush stays selected and neither object is deleted, so the reset has to drop objects
    // that are still in use.
    SelectObject(memory, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(uintptr_t{0x77}));  // a violation to forget

    platform::ResetGdiForTest();
    // The reset drops the fixture's window context too. A new one is needed for the count below
    // and for TearDown, which destroys screenDc_.
    screenDc_ = platform::CreateWindowDC(kWindow, 0, 0);

    EXPECT_EQ(platform::LiveObjects(), (platform::ObjectCounts{0, 0, 0, 0, 1}));
    EXPECT_TRUE(platform::Violations().empty());
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    EXPECT_EQ(GetStockObject(DEFAULT_PALETTE), palette);
    // A handle from before the reset names nothing after it.
    EXPECT_FALSE(DeleteObject(brush));
    // The text says deleted and not unknown, so the table still recognises handles given out
    // before the reset. Taking the violation also clears the record, so the next check sees just
    // its own.
    EXPECT_TRUE(TakeOneViolation("DeleteObject: handle of a deleted object"));
    EXPECT_FALSE(DeleteDC(memory));
    EXPECT_TRUE(TakeOneViolation("DeleteDC: handle of a deleted object"));
}

}  // namespace
}  // namespace tovik_test
