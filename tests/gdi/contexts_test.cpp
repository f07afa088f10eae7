// Memory and window contexts: what a new one holds, what SelectObject gives
// back, and what becomes free when a context goes away.
#include "platform/violations.h"
#include "platform/test_support.h"
#include "platform/gdi/gdi.h"
#include "gdi/gdi_test.h"

namespace tovik_test {
namespace {

using ContextsTest = GdiTest;

// Checks which objects a drawing context holds and when they can be deleted. The tests select
// bitmaps, brushes and a palette into memory and window contexts, compare what SelectObject
// returns with what was there before, and then try to delete the objects. An object can go only
// when no context holds it any more, whether it was displaced by another or its context went away.
// The live object counts and the recorded violations show that nothing was lost or misused on the
// way, and the last test checks how a window's origin shifts drawing and reading.
TEST_F(ContextsTest, NewMemoryContextHoldsTheStockBitmap) {
    HDC fromNothing = CreateCompatibleDC(nullptr);
    HDC fromWindow = CreateCompatibleDC(screenDc_);
    HDC fromMemory = CreateCompatibleDC(fromNothing);
    ASSERT_TRUE(fromNothing && fromWindow && fromMemory);
    HBITMAP bitmap = MakePatternBitmap(2, 2);

    // Every new context holds the same 1x1 black stock bitmap.
    HBITMAP stock = static_cast<HBITMAP>(SelectObject(fromNothing, bitmap));
    const platform::Surface* surface = platform::BitmapSurface(stock);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width, 1);
    EXPECT_EQ(surface->height, 1);
    EXPECT_EQ(surface->At(0, 0), 0u);
    // Selecting the stock bitmap and getting the same handle back shows that the context already
    // held it.
    EXPECT_EQ(SelectObject(fromWindow, stock), stock);
    EXPECT_EQ(SelectObject(fromMemory, stock), stock);
    EXPECT_EQ(GetPixel(fromWindow, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(fromWindow, 1, 0), CLR_INVALID);
    // Only the pattern bitmap counts; the stock bitmap is not among the live objects.
    EXPECT_EQ(platform::LiveObjects().bitmaps, 1);

    EXPECT_EQ(SelectObject(fromNothing, stock), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(fromNothing));
    EXPECT_TRUE(DeleteDC(fromWindow));
    EXPECT_TRUE(DeleteDC(fromMemory));
}

TEST_F(ContextsTest, SelectObjectGivesBackWhatItDisplaced) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP first = MakePatternBitmap(2, 2);
    HBITMAP second = MakePatternBitmap(3, 3);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));

    HGDIOBJ stockBitmap = SelectObject(memory, first);
    // Selecting an object again must not count as a second hold: one displacement has to be enough
    // for the DeleteObject below to succeed.
    EXPECT_EQ(SelectObject(memory, first), first);  // already there
    EXPECT_EQ(SelectObject(memory, second), first);
    EXPECT_EQ(SelectObject(memory, stockBitmap), second);

    // A new context holds the white brush; brushes go into any context.
    EXPECT_EQ(SelectObject(memory, red), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(memory, blue), red);
    EXPECT_EQ(SelectObject(screenDc_, red), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(screenDc_, GetStockObject(BLACK_BRUSH)), red);
    EXPECT_EQ(SelectObject(memory, GetStockObject(NULL_BRUSH)), blue);

    // Nothing displaced is still held, so all of it can go.
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_TRUE(DeleteDC(memory));
}

TEST_F(ContextsTest, ABrushInSeveralContextsIsFreeOnlyWhenAllLetGo) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(5, 6, 7));
    SelectObject(memory, brush);
    SelectObject(screenDc_, brush);
    SelectObject(memory, GetStockObject(WHITE_BRUSH));
    // The screen context still holds the brush, so the deletion fails, is noted as a violation and
    // leaves the brush alive for the second attempt.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_TRUE(TakeOneViolation("DeleteObject: brush is still selected into 1 context"));
    SelectObject(screenDc_, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    DeleteDC(memory);
}

TEST_F(ContextsTest, DeletingAContextFreesWhatItHeld) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = MakePatternBitmap(2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    SelectObject(memory, bitmap);
    SelectObject(memory, brush);
    EXPECT_TRUE(DeleteDC(memory));
    // What remains is the fixture's window context, the bitmap and the brush: DeleteDC lets go of
    // the objects it held but does not delete them, and doing so with objects selected is no
    // violation.
    EXPECT_EQ(platform::LiveObjects(), (platform::ObjectCounts{1, 0, 1, 0, 1}));
    EXPECT_TRUE(platform::Violations().empty());

    // The bitmap is free: another context may take it, and it keeps its pixels.
    HDC next = CreateCompatibleDC(nullptr);
    EXPECT_NE(SelectObject(next, bitmap), nullptr);
    EXPECT_EQ(GetPixel(next, 1, 0), AsColorref(PatternPixel(1, 0)));
    DeleteDC(next);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(ContextsTest, DestroyingAWindowContextFreesWhatItHeld) {
    HDC window = platform::CreateWindowDC(kWindow, 0, 0);
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    LOGPALETTE logical{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE palette = CreatePalette(&logical);
    SelectObject(window, brush);
    SelectPalette(window, palette, FALSE);
    // The fixture's screenDc_ is the other one.
    EXPECT_EQ(platform::LiveObjects().windowDCs, 2);
    // Brush and palette are still selected here, and only the end of the context lets go of them;
    // the deletions below would fail otherwise.
    platform::DestroyWindowDC(window);
    EXPECT_EQ(platform::LiveObjects().windowDCs, 1);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(palette));
}

TEST_F(ContextsTest, WindowContextDrawsAtItsOrigin) {
    PaintScreen(0);
    HDC window = platform::CreateWindowDC(kWindow, 5, 3);
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    // The right edge is exclusive, so two pixels are filled: window (0, 0) and (1, 0), which are
    // screen (5, 3) and (6, 3).
    RECT r{0, 0, 2, 1};
    ASSERT_TRUE(FillRect(window, &r, brush));
    const platform::Surface& screen = platform::TheBackend().Screen();
    EXPECT_EQ(screen.At(5, 3), 0x123456u);
    EXPECT_EQ(screen.At(6, 3), 0x123456u);
    EXPECT_EQ(screen.At(7, 3), 0u);
    EXPECT_EQ(screen.At(4, 3), 0u);
    EXPECT_EQ(GetPixel(window, 1, 0), RGB(0x12, 0x34, 0x56));
    // Negative coordinates are valid while they land on the screen: (-5, -3) is screen (0, 0), but
    // (-6, 0) is screen (-1, 3), which is off it.
    EXPECT_EQ(GetPixel(window, -5, -3), GetPixel(screenDc_, 0, 0));
    EXPECT_EQ(GetPixel(window, -6, 0), CLR_INVALID);
    platform::DestroyWindowDC(window);
    DeleteObject(brush);
}

}  // namespace
}  // namespace tovik_test
