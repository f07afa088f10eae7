// CreateWindow: the messages a new window hears, in the platform's order,
// what refusing them does, and the screen the first window opens.
#include "user/user_test.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

// Makes windows with chosen styles, places and answers, then compares the message log, the live
// counts and the state of the screen with what is expected. In the table, a nullopt answer leaves
// the message to DefWindowProc, while a value is returned as it stands, so FALSE for WM_NCCREATE
// or -1 for WM_CREATE stops the window from being made. The single tests below the table cover
// what a row cannot hold: a missing screen, a context taken during WM_CREATE, a window destroyed
// while it is being made, and children of a parent that goes.
struct CreationCase {
    const char* name;
    DWORD style;
    int x, y, w, h;
    std::optional<LRESULT> ncCreate;  // nullopt: DefWindowProc answers
    std::optional<LRESULT> create;
    bool made;
    std::vector<Received> expected;  // hwnd left null: the new window
};

class CreationTest : public UserTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationTest, SendsTheMessagesInOrder) {
    const CreationCase& c = GetParam();
    // The answers must be in place before Make, because the creation messages are sent before it
    // returns. Messages other than these two get nullopt and so the default answer.
    Answer([&c](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_NCCREATE) return c.ncCreate;
        if (message == WM_CREATE) return c.create;
        return std::nullopt;
    });
    HWND w = Make("Recorder", c.style, c.x, c.y, c.w, c.h);
    EXPECT_EQ(w != nullptr, c.made);
    std::vector<Received> got = Log();
    // The handle is not known when the table is written, so it is blanked to match the rows. The
    // comparison therefore covers message, wParam, lParam and order, but not which window heard
    // them.
    for (auto& r : got) r.hwnd = nullptr;
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(platform::LiveWindows(), c.made ? 1 : 0);
    // A refused window takes its context and the screen along.
    EXPECT_EQ(platform::TheBackend().ScreenOpen(), c.made);
    // Nothing here calls GetDC, so the one context counted is the one the window holds for itself.
    // A refused window must give it back, which brings the count to 0.
    EXPECT_EQ(platform::LiveObjects().windowDCs, c.made ? 1 : 0);
}

// WS_VISIBLE puts WM_SHOWWINDOW and WM_ACTIVATEAPP between WM_CREATE and WM_SIZE; the hidden
// window hears neither. The maximised window asks for 0 by 0 and is told 640 by 480, with 2
// instead of 0 in the wParam of WM_SIZE. A refusal at either step ends with WM_NCDESTROY alone,
// without WM_DESTROY, so a procedure that cleans up in WM_DESTROY does not hear of it.
INSTANTIATE_TEST_SUITE_P(
    Windows, CreationTest,
    ::testing::Values(CreationCase{"Hidden",
                                   WS_POPUP,
                                   10,
                                   20,
                                   30,
                                   40,
                                   std::nullopt,
                                   std::nullopt,
                                   true,
                                   {{nullptr, WM_NCCREATE, 0, 0},
                                    {nullptr, WM_CREATE, 0, 0},
                                    {nullptr, WM_SIZE, 0, PackedLong(30, 40)},
                                    {nullptr, WM_MOVE, 0, PackedLong(10, 20)}}},
                      CreationCase{"Visible",
                                   WS_POPUP | WS_VISIBLE,
                                   -5,
                                   7,
                                   100,
                                   50,
                                   std::nullopt,
                                   0,
                                   true,
                                   {{nullptr, WM_NCCREATE, 0, 0},
                                    {nullptr, WM_CREATE, 0, 0},
                                    {nullptr, WM_SHOWWINDOW, TRUE, 0},
                                    {nullptr, WM_ACTIVATEAPP, TRUE, 0},
                                    {nullptr, WM_SIZE, 0, PackedLong(100, 50)},
                                    {nullptr, WM_MOVE, 0, PackedLong(-5, 7)}}},
                      CreationCase{"MaximisedCoversTheScreen",
                                   kFullScreen,
                                   0,
                                   0,
                                   0,
                                   0,
                                   std::nullopt,
                                   std::nullopt,
                                   true,
                                   {{nullptr, WM_NCCREATE, 0, 0},
                                    {nullptr, WM_CREATE, 0, 0},
                                    {nullptr, WM_SHOWWINDOW, TRUE, 0},
                                    {nullptr, WM_ACTIVATEAPP, TRUE, 0},
                                    {nullptr, WM_SIZE, 2, PackedLong(640, 480)},
                                    {nullptr, WM_MOVE, 0, 0}}},
                      CreationCase{"NcCreateRefuses",
                                   kFullScreen,
                                   0,
                                   0,
                                   0,
                                   0,
                                   FALSE,
                                   std::nullopt,
                                   false,
                                   {{nullptr, WM_NCCREATE, 0, 0}, {nullptr, WM_NCDESTROY, 0, 0}}},
                      CreationCase{"CreateRefuses",
                                   kFullScreen,
                                   0,
                                   0,
                                   0,
                                   0,
                                   std::nullopt,
                                   -1,
                                   false,
                                   {{nullptr, WM_NCCREATE, 0, 0},
                                    {nullptr, WM_CREATE, 0, 0},
                                    {nullptr, WM_NCDESTROY, 0, 0}}}),
    tovik_test::CaseNames());

using CreateWindowTest = UserTest;

TEST_F(CreateWindowTest, NoScreenMeansNoWindowAndNoMessages) {
    // The empty log fixes the order: the screen is tried before WM_NCCREATE is sent, so the window
    // procedure never hears of a window that had no screen to go on.
    headless::SetScreenAvailable(false);
    EXPECT_EQ(FullScreen(), nullptr);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(platform::LiveWindows(), 0);
    EXPECT_EQ(platform::LiveObjects().windowDCs, 0);
}

TEST_F(CreateWindowTest, TheFirstTopLevelWindowOpensTheScreen) {
    // Set while the screen is still closed, so that the window is made to this size.
    headless::SetScreenSize(800, 600);
    EXPECT_FALSE(platform::TheBackend().ScreenOpen());
    HWND w = FullScreen();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(platform::TheBackend().ScreenOpen());
    EXPECT_TRUE(IsWindow(w));
    // The window covers the whole screen: its first paint is all of it.
    PAINTSTRUCT ps;
    ASSERT_NE(BeginPaint(w, &ps), nullptr);
    // Right and bottom lie one past the last pixel, so a full 800 by 600 screen reads 0, 0, 800,
    // 600.
    EXPECT_EQ(ps.rcPaint.left, 0);
    EXPECT_EQ(ps.rcPaint.top, 0);
    EXPECT_EQ(ps.rcPaint.right, 800);
    EXPECT_EQ(ps.rcPaint.bottom, 600);
    EndPaint(w, &ps);
}

TEST_F(CreateWindowTest, TheOwnContextIsThereFromWmCreateOn) {
    HDC inCreate = nullptr;
    Answer([&inCreate](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The context is kept past the handler without a release, to compare it with what GetDC
        // gives after creation. The same handle both times means the window has one context for
        // its whole life, not a new one for each call.
        if (message == WM_CREATE) inCreate = GetDC(hwnd);
        return std::nullopt;
    });
    HWND w = FullScreen();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(inCreate, nullptr);
    EXPECT_EQ(GetDC(w), inCreate);
    EXPECT_EQ(ReleaseDC(w, inCreate), 1);
}

TEST_F(CreateWindowTest, AWindowDestroyedWhileBeingMadeIsNotReturned) {
    Answer([](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The handler destroys the window but still returns nullopt, so WM_CREATE itself is not
        // refused. Creation has to notice by itself that the window has gone, and must return null
        // rather than a dead handle.
        if (message == WM_CREATE) DestroyWindow(hwnd);
        return std::nullopt;
    });
    EXPECT_EQ(FullScreen(), nullptr);
    EXPECT_EQ(platform::LiveWindows(), 0);
    EXPECT_FALSE(platform::TheBackend().ScreenOpen());
}

TEST_F(CreateWindowTest, AChildNeedsALiveParent) {
    HWND parent = Make("Shared", WS_POPUP | WS_VISIBLE, 100, 50, 200, 200);
    ASSERT_NE(parent, nullptr);
    // The last argument ties the child to its parent; the child is never destroyed directly.
    HWND child = Make("Shared", WS_VISIBLE, 10, 10, 20, 20, parent);
    ASSERT_NE(child, nullptr);
    // The parent takes its children along.
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(child));
    // The parent handle is dead by now. Make has to fail here rather than fall back to a window
    // without a parent.
    EXPECT_EQ(Make("Shared", WS_VISIBLE, 0, 0, 5, 5, parent), nullptr);
}

}  // namespace
}  // namespace tovik_test
