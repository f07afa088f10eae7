// The platform's default answers, CallWindowProc and SendMessage.
#include "user/user_test.h"

namespace tovik_test {
namespace {

using DefProcTest = UserTest;

// Calls DefWindowProc, CallWindowProc and SendMessage directly and checks both the result and what
// the window's own procedure hears as a consequence. A DefaultCase holds one message, the answer
// expected, the messages that must follow from it and whether the window survives. The log is
// cleared after each window is made, since creation fills it too.
struct DefaultCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LRESULT result;
    std::vector<UINT> thenSent;  // what the window hears because of it
    bool windowLives;
};

TEST_F(DefProcTest, AnswersAsThePlatformDocuments) {
    // Closing goes down a chain: SC_CLOSE sends WM_CLOSE, which destroys the window. SC_CLOSE | 3
    // must do the same, so the low bits of the command are ignored.
    const std::vector<DefaultCase> cases = {
        {"NcCreate", WM_NCCREATE, 0, TRUE, {}, true},
        {"Close", WM_CLOSE, 0, 0, {WM_DESTROY, WM_NCDESTROY}, false},
        {"SysCommandClose",
         WM_SYSCOMMAND,
         SC_CLOSE,
         0,
         {WM_CLOSE, WM_DESTROY, WM_NCDESTROY},
         false},
        {"SysCommandCloseLowBits",
         WM_SYSCOMMAND,
         SC_CLOSE | 3,
         0,
         {WM_CLOSE, WM_DESTROY, WM_NCDESTROY},
         false},
        {"SysCommandScreenSave", WM_SYSCOMMAND, SC_SCREENSAVE, 0, {}, true},
        {"Paint", WM_PAINT, 0, 0, {WM_ERASEBKGND}, true},
        {"KeyDown", WM_KEYDOWN, 'A', 0, {}, true},
        {"ActivateApp", WM_ACTIVATEAPP, FALSE, 0, {}, true},
        {"Private", kPrivate, 0, 0, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = FullScreen();
        ASSERT_NE(w, nullptr);
        Log().clear();
        // Called directly, so the message itself never reaches the log; thenSent lists just what
        // it sets off.
        EXPECT_EQ(DefWindowProc(w, c.message, c.wParam, 0), c.result);
        EXPECT_EQ(MessagesOf(Log()), c.thenSent);
        EXPECT_EQ(IsWindow(w) != FALSE, c.windowLives);
        if (IsWindow(w)) DestroyWindow(w);
    }
}

TEST_F(DefProcTest, PaintLeavesTheWindowValid) {
    HWND w = FullScreen();
    DefWindowProc(w, WM_PAINT, 0, 0);
    MSG msg;
    // A window still needing paint would yield a WM_PAINT here.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(DefProcTest, EraseFillsWithTheClassBrushOrDoesNothingWithoutOne) {
    headless::SetScreenSize(4, 2);
    ASSERT_NE(Register("White", 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
    ASSERT_NE(Register("Bare", 0, nullptr), 0);
    HWND bare = Make("Bare", WS_POPUP | WS_VISIBLE, 0, 0, 4, 2);
    EXPECT_EQ(DefWindowProc(bare, WM_ERASEBKGND, 0, 0), 0);
    EXPECT_EQ(headless::Screen().At(0, 0), 0u);
    // Covers columns 2 and 3 of the 4 by 2 screen, so the fill must reach (2, 1) and leave (1, 1)
    // black.
    HWND white = Make("White", WS_POPUP | WS_VISIBLE, 2, 0, 2, 2);
    // Without a context in wParam it borrows one and gives it back.
    EXPECT_EQ(DefWindowProc(white, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(headless::Screen().At(1, 1), 0u);
    EXPECT_EQ(headless::Screen().At(2, 1), 0x00FFFFFFu);
    EXPECT_EQ(platform::LiveObjects().windowDCs, 0);
}

LRESULT CALLBACK Doubler(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    return static_cast<LRESULT>(message) + static_cast<LRESULT>(wParam) * 2 + lParam;
}

TEST_F(DefProcTest, CallWindowProcCallsTheGivenProcedure) {
    HWND w = FullScreen();
    Log().clear();
    // 1 + 2 * 2 + 3 = 8, and the log stays empty because the window's own procedure is bypassed.
    EXPECT_EQ(CallWindowProc(Doubler, w, 1, 2, 3), 8);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(CallWindowProc(RecordingProc, w, kPrivate, 4, 5), 0);
    EXPECT_EQ(Log(), (std::vector<Received>{{w, kPrivate, 4, 5}}));
}

TEST_F(DefProcTest, SendMessageCallsTheProcedureAtOnce) {
    HWND w = FullScreen();
    // Takes away the new window's pending paint, which PeekMessage would otherwise find at the end
    // and which would hide whether SendMessage queued anything.
    ValidateRect(w, nullptr);
    Log().clear();
    Answer([](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == kPrivate) return static_cast<LRESULT>(wParam) + 1;
        return std::nullopt;
    });
    EXPECT_EQ(SendMessage(w, kPrivate, 41, 0), 42);
    EXPECT_EQ(Log(), (std::vector<Received>{{w, kPrivate, 41, 0}}));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
}  // namespace tovik_test
