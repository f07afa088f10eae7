// DestroyWindow and what is left of a window afterwards: the screen, queued
// messages, handles and contexts that no longer name anything.
#include "user/user_test.h"

namespace tovik_test {
namespace {

using DestroyTest = UserTest;

// Destroys windows directly, through WM_CLOSE and from inside WM_DESTROY, then uses the old
// handles to see what each call still does. During WM_DESTROY the window is still alive and GetDC
// gives its usual context; after DestroyWindow returns, the handle is dead and its contexts are
// freed. Contexts not given back, and attempts to draw through a dead handle, are recorded as
// violations, which the tests read and then clear.
TEST_F(DestroyTest, SendsDestroyThenNcDestroyWhileTheWindowStillWorks) {
    HWND w = FullScreen();
    ASSERT_NE(w, nullptr);
    HDC own = GetDC(w);
    Log().clear();
    bool aliveInDestroy = false;
    HDC contextInDestroy = nullptr;
    Answer([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY) {
            // The program blacks the screen out and puts its palette back
            // from WM_DESTROY, through the window's own context.
            aliveInDestroy = IsWindow(hwnd) != FALSE;
            contextInDestroy = GetDC(hwnd);
            ReleaseDC(hwnd, contextInDestroy);
        }
        return std::nullopt;
    });
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(MessagesOf(Log()), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_TRUE(aliveInDestroy);
    EXPECT_EQ(contextInDestroy, own);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(platform::LiveObjects().windowDCs, 0);
}

TEST_F(DestroyTest, TheLastTopLevelWindowClosesTheScreen) {
    HWND first = FullScreen();
    // Of another class than the first: the screen stays open for any top-level window still alive,
    // whatever its class.
    HWND second = Make("Shared", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    ASSERT_TRUE(first && second);
    DestroyWindow(first);
    EXPECT_TRUE(platform::TheBackend().ScreenOpen());
    DestroyWindow(second);
    EXPECT_FALSE(platform::TheBackend().ScreenOpen());
    // The next window opens it again.
    EXPECT_NE(FullScreen(), nullptr);
    EXPECT_TRUE(platform::TheBackend().ScreenOpen());
}

TEST_F(DestroyTest, ADeadHandleFailsQuietly) {
    HWND w = FullScreen();
    ASSERT_NE(w, nullptr);
    HDC own = GetDC(w);
    DestroyWindow(w);
    // Drops the messages of creation and destruction, so the empty log below proves that none of
    // these calls reached the window procedure.
    Log().clear();
    RECT r{0, 0, 1, 1};
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(PostMessage(w, kPrivate, 0, 0));
    EXPECT_EQ(SendMessage(w, kPrivate, 0, 0), 0);
    EXPECT_FALSE(InvalidateRect(w, &r, TRUE));
    EXPECT_FALSE(ValidateRect(w, nullptr));
    // The animation loop releases the window's context after the window
    // has gone; that is how the program ends, not a fault.
    EXPECT_EQ(ReleaseDC(w, own), 0);
    EXPECT_TRUE(Log().empty());
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(DestroyTest, PostedMessagesOutliveTheirWindow) {
    HWND w = FullScreen();
    ASSERT_NE(w, nullptr);
    // Two input handlers each ask for the window to close.
    PostMessage(w, WM_CLOSE, 0, 0);
    // Both requests are queued before either is handled. The first one destroys the window, and
    // the second is still handed out afterwards with the dead handle in it.
    PostMessage(w, WM_CLOSE, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    Log().clear();
    DispatchMessage(&msg);
    EXPECT_FALSE(IsWindow(w));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    // Dispatching to a dead window returns 0 and calls no procedure, which is why WM_CLOSE stands
    // in the log once although it was posted twice.
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_EQ(MessagesOf(Log()), (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(DestroyTest, DestroyingAgainFromWmDestroyDoesNothing) {
    HWND w = FullScreen();
    ASSERT_NE(w, nullptr);
    // Starts as TRUE so that only a refused inner call can turn it to FALSE.
    BOOL nested = TRUE;
    Answer([&nested](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY) nested = DestroyWindow(hwnd);
        return std::nullopt;
    });
    Log().clear();
    EXPECT_TRUE(DestroyWindow(w));
    // The inner call fails while the outer one succeeds, and WM_DESTROY is sent once; otherwise
    // the handler would call itself without end.
    EXPECT_FALSE(nested);
    EXPECT_EQ(MessagesOf(Log()), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(DestroyTest, ContextsStillLentAreFreedAndReported) {
    HWND w = Make("Shared", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(GetDC(w), nullptr);
    PAINTSTRUCT ps;
    ASSERT_NE(BeginPaint(w, &ps), nullptr);
    // One context from GetDC and one from BeginPaint. A Shared window holds none of its own, so
    // both are on loan and each gets its own report, in the order they were lent.
    EXPECT_EQ(platform::LiveObjects().windowDCs, 2);
    DestroyWindow(w);
    EXPECT_EQ(platform::LiveObjects().windowDCs, 0);
    const auto violations = platform::Violations();
    ASSERT_EQ(violations.size(), 2u);
    EXPECT_NE(violations[0].find("ReleaseDC"), std::string::npos) << violations[0];
    EXPECT_NE(violations[1].find("EndPaint"), std::string::npos) << violations[1];
    // Cleared so that the last check sees only what EndPaint might add. EndPaint still returns
    // TRUE, though its context was freed with the window.
    platform::ClearViolations();
    // EndPaint afterwards finds nothing left to free.
    EXPECT_TRUE(EndPaint(w, &ps));
    EXPECT_TRUE(platform::Violations().empty());
}

TEST_F(DestroyTest, DrawingThroughADeadHandleIsReported) {
    HWND w = FullScreen();
    DestroyWindow(w);
    PAINTSTRUCT ps;
    // Unlike the quiet failures of a dead handle above, asking for a context to draw with returns
    // null and also leaves a report, one for each call.
    EXPECT_EQ(GetDC(w), nullptr);
    EXPECT_EQ(BeginPaint(w, &ps), nullptr);
    const auto violations = platform::Violations();
    ASSERT_EQ(violations.size(), 2u);
    EXPECT_NE(violations[0].find("GetDC"), std::string::npos);
    EXPECT_NE(violations[1].find("BeginPaint"), std::string::npos);
    platform::ClearViolations();
}

}  // namespace
}  // namespace tovik_test
