// Painting and display contexts: what BeginPaint erases and reports, how the
// update region grows and shrinks, and which contexts GetDC hands out.
#include "user/user_test.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

using PaintTest = UserTest;

// eraseAnswer is what the window procedure returns for WM_ERASEBKGND, with nullopt leaving it to
// DefWindowProc and the class brush. eraseSent says whether that message is expected, and fErase
// what BeginPaint then reports as still to be erased.
struct EraseCase {
    const char* name;
    bool invalidateWithErase;  // after the first paint
    std::optional<LRESULT> eraseAnswer;
    bool eraseSent;
    BOOL fErase;
};

class EraseTest : public UserTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseTest, BeginPaintErasesWhenAsked) {
    const EraseCase& c = GetParam();
    HWND w = Make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 30, 20);
    ASSERT_NE(w, nullptr);
    PAINTSTRUCT ps;
    // This first paint uses up what creating the window left invalid, so the flag given to
    // InvalidateRect below alone decides whether the second paint erases.
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
    InvalidateRect(w, nullptr, c.invalidateWithErase ? TRUE : FALSE);
    Answer([&c](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return message == WM_ERASEBKGND ? c.eraseAnswer : std::nullopt;
    });
    // BeginPaint is called directly, not through a dispatched WM_PAINT, so once the log is cleared
    // an erase message is the only entry that can be expected.
    Log().clear();
    HDC dc = BeginPaint(w, &ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(ps.hdc, dc);
    EXPECT_EQ(ps.fErase, c.fErase);
    EXPECT_EQ(ps.rcPaint.right, 30);
    EXPECT_EQ(ps.rcPaint.bottom, 20);
    std::vector<Received> expected;
    if (c.eraseSent)
        expected.push_back(Received{w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0});
    EXPECT_EQ(Log(), expected);
    EndPaint(w, &ps);
}

// fErase is TRUE in one case: erasing was asked for and the procedure answered 0. An answer of 1
// counts as erased, though the procedure drew nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, EraseTest,
    ::testing::Values(EraseCase{"ClassBrushErases", true, std::nullopt, true, FALSE},
                      EraseCase{"ProcedureErases", true, 1, true, FALSE},
                      EraseCase{"NobodyErases", true, 0, true, TRUE},
                      EraseCase{"NoEraseAsked", false, std::nullopt, false, FALSE}),
    tovik_test::CaseNames());

// The screen, row by row, as '#' where the pixel is white and '.' elsewhere.
std::vector<std::string> WhiteMap(int width, int height) {
    std::vector<std::string> rows;
    const platform::Surface& screen = headless::Screen();
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += screen.At(x, y) == 0x00FFFFFFu ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST_F(PaintTest, TheClassBrushFillsTheWindowWhereItStands) {
    headless::SetScreenSize(8, 6);
    ASSERT_NE(Register("White", CS_OWNDC, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
    ASSERT_NE(Register("WhiteShared", 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
    Make("White", WS_POPUP | WS_VISIBLE, 1, 1, 3, 2);
    Make("WhiteShared", WS_POPUP | WS_VISIBLE, 5, 3, 2, 3);
    // Dispatching is what paints: DefWindowProc fills each window and validates it, so the loop
    // ends. The first window covers columns 1 to 3 and rows 1 to 2, the second columns 5 to 6 and
    // rows 3 to 5.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_EQ(WhiteMap(8, 6), (std::vector<std::string>{
                                  "........",
                                  ".###....",
                                  ".###....",
                                  ".....##.",
                                  ".....##.",
                                  ".....##.",
                              }));
}

TEST_F(PaintTest, TheUpdateRegionBoundsWhatWasInvalidated) {
    HWND w = FullScreen();
    ValidateRect(w, nullptr);
    const RECT a{10, 10, 20, 20};
    const RECT b{30, 5, 40, 15};
    const RECT outside{700, 700, 800, 800};
    InvalidateRect(w, &outside, FALSE);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    InvalidateRect(w, &a, FALSE);
    // The two rectangles merge into the one that bounds them: left 10, top 5, right 40, bottom 20.
    // Validating a afterwards takes nothing away from it; if b alone were left, rcPaint would
    // start at 30 instead of 10.
    InvalidateRect(w, &b, FALSE);
    // Validating part of it is not enough.
    ValidateRect(w, &a);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EXPECT_EQ(ps.rcPaint.left, 10);
    EXPECT_EQ(ps.rcPaint.top, 5);
    EXPECT_EQ(ps.rcPaint.right, 40);
    EXPECT_EQ(ps.rcPaint.bottom, 20);
    EndPaint(w, &ps);
    InvalidateRect(w, &a, FALSE);
    // This rectangle contains all of a, so the region becomes empty and the paint request goes
    // away.
    const RECT covering{0, 0, 25, 25};
    ValidateRect(w, &covering);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(PaintTest, InvalidatingNoWindowRepaintsThemAll) {
    HWND one = FullScreen();
    HWND two = Make("Shared", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    Drain();
    EXPECT_TRUE(InvalidateRect(nullptr, nullptr, FALSE));
    EXPECT_EQ(Drain(), (std::vector<Received>{{one, WM_PAINT, 0, 0}, {two, WM_PAINT, 0, 0}}));
}

TEST_F(PaintTest, AnOwnContextIsAlwaysTheSameAndKeepsItsSelections) {
    HWND w = FullScreen();
    HDC first = GetDC(w);
    ASSERT_NE(first, nullptr);
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(w, &ps), first);
    EndPaint(w, &ps);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HGDIOBJ initial = SelectObject(first, brush);
    // SelectObject returns the object it replaces, so getting brush back below proves the
    // selection outlived the release. The initial brush must go back in before the new one is
    // deleted.
    EXPECT_EQ(ReleaseDC(w, first), 1);
    HDC again = GetDC(w);
    EXPECT_EQ(again, first);
    EXPECT_EQ(SelectObject(again, initial), brush);
    EXPECT_EQ(ReleaseDC(w, again), 1);
    DeleteObject(brush);
    // Still one after both releases: an own context lives on with its window.
    EXPECT_EQ(platform::LiveObjects().windowDCs, 1);
}

TEST_F(PaintTest, OtherWindowsLendAFreshContextEachTime) {
    HWND w = Make("Shared", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HDC a = GetDC(w);
    HDC b = GetDC(w);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Two loans at once give two contexts, and each is gone once released. BeginPaint borrows in
    // the same way, with EndPaint as its release.
    EXPECT_EQ(platform::LiveObjects().windowDCs, 2);
    EXPECT_EQ(ReleaseDC(w, a), 1);
    EXPECT_EQ(ReleaseDC(w, b), 1);
    EXPECT_EQ(platform::LiveObjects().windowDCs, 0);
    PAINTSTRUCT ps;
    ASSERT_NE(BeginPaint(w, &ps), nullptr);
    EXPECT_EQ(platform::LiveObjects().windowDCs, 1);
    EndPaint(w, &ps);
    EXPECT_EQ(platform::LiveObjects().windowDCs, 0);
}

TEST_F(PaintTest, AScreenContextCoversTheWholeScreen) {
    headless::SetScreenSize(4, 3);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const RECT all{0, 0, 4, 3};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(WhiteMap(4, 3), (std::vector<std::string>{"####", "####", "####"}));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(platform::LiveObjects().windowDCs, 0);
}

TEST_F(PaintTest, ReleasingAContextThatWasNotLentIsReported) {
    HWND w = Make("Shared", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HDC dc = GetDC(w);
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    // The second release of the same handle returns 0 and records one violation naming the call.
    // The record is cleared at the end so that this deliberate mistake does not outlast the test.
    EXPECT_EQ(ReleaseDC(w, dc), 0);
    const auto violations = platform::Violations();
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_NE(violations[0].find("ReleaseDC"), std::string::npos);
    platform::ClearViolations();
}

}  // namespace
}  // namespace tovik_test
