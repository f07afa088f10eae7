// Retrieval order, filters and the ends of the message loop: posted
// messages, the quit request and painting.
#include "user/user_test.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

using QueueTest = UserTest;

TEST_F(QueueTest, PostedComeFirstThenQuitThenPaint) {
    HWND w = FullScreen();
    ASSERT_NE(w, nullptr);
    // The quit request is made before either post, so its place after both in the expected list
    // comes from the retrieval order, not from the order of the calls.
    PostQuitMessage(3);
    PostMessage(w, kPrivate, 1, 0);
    PostMessage(nullptr, kPrivate + 1, 2, 0);
    const std::vector<Received> expected = {
        {w, kPrivate, 1, 0},
        {nullptr, kPrivate + 1, 2, 0},
        {nullptr, WM_QUIT, 3, 0},
        {w, WM_PAINT, 0, 0},
    };
    // Nothing validated the new window, so it still owes a paint. Drain validates it on the first
    // WM_PAINT, which is why the list holds just one.
    EXPECT_EQ(Drain(), expected);
}

TEST_F(QueueTest, QuitWaitsForMessagesPostedAfterIt) {
    HWND w = FullScreen();
    // Clears the paint a new visible window owes; otherwise the last peek below would find
    // WM_PAINT instead of an empty queue.
    ValidateRect(w, nullptr);
    PostQuitMessage(0);
    MSG msg;
    // PM_NOREMOVE leaves the quit request pending, so a message posted even after it was seen can
    // still overtake it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    PostMessage(w, kPrivate, 0, 0);
    EXPECT_EQ(MessagesOf(Drain()), (std::vector<UINT>{kPrivate, WM_QUIT}));
    // Taken once, the quit request is gone.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PaintComesBackUntilTheWindowIsValid) {
    HWND w = FullScreen();
    MSG msg;
    // PM_REMOVE does not use up a paint: WM_PAINT is produced from the window's invalid area, so
    // it returns on each peek until that area is validated.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
        EXPECT_EQ(msg.hwnd, w);
    }
    PAINTSTRUCT ps;
    // BeginPaint is what validates the window here; no ValidateRect is called.
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    InvalidateRect(w, nullptr, FALSE);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
}

TEST_F(QueueTest, HiddenWindowsAreNotPainted) {
    // Without WS_VISIBLE the window owes no paint, so the queue stays empty.
    Make("Recorder", WS_POPUP, 0, 0, 10, 10);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, NoRemoveLeavesTheMessage) {
    HWND w = FullScreen();
    ValidateRect(w, nullptr);
    PostMessage(w, kPrivate, 7, 8);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // The second look must find the message still there, and Drain must then find it exactly once
    // with its parameters intact.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Drain(), (std::vector<Received>{{w, kPrivate, 7, 8}}));
}

TEST_F(QueueTest, MessagesCarryTheClockAndTheCursor) {
    HWND w = FullScreen();
    headless::SetTicks(1234);
    headless::SetCursor(5, 6);
    PostMessage(w, kPrivate, 0, 0);
    // Moving the clock between post and peek tells the two moments apart: the message must carry
    // 1234, the tick of posting, not 2000.
    headless::SetTicks(2000);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.time, 1234u);
    EXPECT_EQ(msg.pt.x, 5);
    EXPECT_EQ(msg.pt.y, 6);
}

TEST_F(QueueTest, GetMessageIsFalseOnlyForQuit) {
    HWND w = FullScreen();
    ValidateRect(w, nullptr);
    PostMessage(w, kPrivate, 0, 0);
    PostQuitMessage(-2);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, kPrivate);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // wParam is unsigned, so the negative exit code comes back only through the cast to int.
    EXPECT_EQ(static_cast<int>(msg.wParam), -2);
    EXPECT_EQ(msg.hwnd, nullptr);
}

TEST_F(QueueTest, GetMessageWaitsForScheduledInput) {
    HWND w = FullScreen();
    ValidateRect(w, nullptr);
    // The queue is empty until tick 500, so GetMessage has to wait for the key; the time it
    // carries is the tick it was due.
    headless::ScheduleInput(platform::InputEvent{platform::InputKind::Key, 0, 0, 'Q', 0}, 500);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('Q'));
    EXPECT_EQ(msg.time, 500u);
}

TEST_F(QueueTest, GetMessageWithNothingToWaitForDiesLoudly) {
    // The threadsafe style runs the test again in a fresh child process up to the dying statement,
    // rather than just forking the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HWND w = FullScreen();
    // A paint still owed would give GetMessage something to return, and it would not die.
    ValidateRect(w, nullptr);
    MSG msg;
    EXPECT_DEATH(GetMessage(&msg, nullptr, 0, 0),
                 "GetMessage: the queue is empty and nothing can ever arrive; the program would "
                 "wait forever");
}

TEST_F(QueueTest, FilteringOnAHandleThatNamesNoWindowIsAnError) {
    HWND w = FullScreen();
    DestroyWindow(w);
    MSG msg;
    // The error value -1 is nonzero, so a loop that only tests GetMessage for truth would go on;
    // PeekMessage can only say FALSE.
    EXPECT_EQ(GetMessage(&msg, w, 0, 0), -1);
    EXPECT_FALSE(PeekMessage(&msg, w, 0, 0, PM_REMOVE));
}

// The queue of each filter case: one message for each of two windows and
// one for the task, then both windows needing paint.
struct FilterCase {
    const char* name;
    int window;  // 0: no window filter; 1 or 2: that window
    // Both ends are included, and 0 with 0 means no message filter.
    UINT min, max;
    std::vector<UINT> expected;
};

class FilterTest : public UserTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, TakesOnlyWhatMatches) {
    const FilterCase& c = GetParam();
    HWND one = Make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND two = Make("Shared", WS_POPUP | WS_VISIBLE, 20, 0, 10, 10);
    PostMessage(one, kPrivate + 1, 0, 0);
    PostMessage(two, kPrivate + 2, 0, 0);
    PostMessage(nullptr, kPrivate + 3, 0, 0);
    HWND filter = c.window == 1 ? one : c.window == 2 ? two : nullptr;
    std::vector<UINT> got;
    MSG msg;
    // The limit of 10 ends the loop even if a paint kept coming back; the longest expected list
    // has five messages.
    while (got.size() < 10 && PeekMessage(&msg, filter, c.min, c.max, PM_REMOVE)) {
        got.push_back(msg.message);
        if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
    }
    EXPECT_EQ(got, c.expected);
}

// WindowAndRange is empty because window 1 was posted only kPrivate + 1, outside the range, and
// WM_PAINT lies below it. The message posted to no window shows up only in cases without a window
// filter.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(
        FilterCase{
            "Everything", 0, 0, 0, {kPrivate + 1, kPrivate + 2, kPrivate + 3, WM_PAINT, WM_PAINT}},
        FilterCase{"OneWindow", 1, 0, 0, {kPrivate + 1, WM_PAINT}},
        FilterCase{"OtherWindow", 2, 0, 0, {kPrivate + 2, WM_PAINT}},
        FilterCase{"OneMessage", 0, kPrivate + 2, kPrivate + 2, {kPrivate + 2}},
        FilterCase{"Range", 0, kPrivate + 2, kPrivate + 3, {kPrivate + 2, kPrivate + 3}},
        FilterCase{"PaintOnly", 0, WM_PAINT, WM_PAINT, {WM_PAINT, WM_PAINT}},
        FilterCase{"WindowAndRange", 1, kPrivate + 2, kPrivate + 3, {}}),
    tovik_test::CaseNames());

TEST_F(QueueTest, QuitPassesEveryFilter) {
    HWND w = FullScreen();
    ValidateRect(w, nullptr);
    PostQuitMessage(4);
    MSG msg;
    // No key is waiting and the quit request belongs to no window, yet it gets past both the
    // window and the message filter.
    ASSERT_TRUE(PeekMessage(&msg, w, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(QueueTest, DispatchCallsTheWindowProcedure) {
    HWND w = FullScreen();
    // Creating the window already sent messages to the recording procedure; they must go before
    // the log is compared.
    Log().clear();
    Answer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == kPrivate) return 42;
        return std::nullopt;
    });
    MSG msg{w, kPrivate, 5, 6, 0, {0, 0}};
    EXPECT_EQ(DispatchMessage(&msg), 42);
    EXPECT_EQ(Log(), (std::vector<Received>{{w, kPrivate, 5, 6}}));
    // A message for the task itself has no procedure to go to.
    msg.hwnd = nullptr;
    // The log keeps its single entry, which shows that the procedure was not called.
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_EQ(Log().size(), 1u);
}

}  // namespace
}  // namespace tovik_test

namespace tovik_test {
namespace {

// MsgWaitForMultipleObjects without objects: the input of the kinds asked
// for ends the wait when it arrives, and so does a request to close; other
// input is queued and waited past, and without any the whole time passes.
TEST_F(QueueTest, WaitingForInputEndsWhenTheInputAskedForArrives) {
    struct Case {
        const char* name;
        std::optional<platform::InputKind> input;  // arriving 10 ms in
        DWORD mask;
        // With zero objects, arriving input is reported as WAIT_OBJECT_0 plus the count, that is
        // WAIT_OBJECT_0 itself.
        DWORD result;
        DWORD elapsed;
    };
    const Case cases[] = {
        {"nothing comes", std::nullopt, QS_INPUT, WAIT_TIMEOUT, 30},
        {"a key", platform::InputKind::Key, QS_INPUT, WAIT_OBJECT_0, 10},
        {"a click", platform::InputKind::LeftButton, QS_INPUT, WAIT_OBJECT_0, 10},
        {"a move", platform::InputKind::Motion, QS_INPUT, WAIT_OBJECT_0, 10},
        {"a move while keys are asked for", platform::InputKind::Motion, QS_KEY, WAIT_TIMEOUT, 30},
        {"a request to close", platform::InputKind::CloseRequest, QS_INPUT, WAIT_OBJECT_0, 10},
        {"a request to close while keys are asked for", platform::InputKind::CloseRequest, QS_KEY,
         WAIT_OBJECT_0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is left owing a paint, which QS_INPUT and QS_KEY do not cover, so it must not
        // end the wait.
        HWND w = FullScreen();
        // The clock runs on from case to case, so both the arrival tick and the elapsed time are
        // taken relative to this start.
        const DWORD start = headless::Ticks();
        if (c.input)
            headless::ScheduleInput(platform::InputEvent{*c.input, 5, 5, 'Q', 0}, start + 10);
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, c.mask), c.result);
        EXPECT_EQ(headless::Ticks() - start, c.elapsed);
        DestroyWindow(w);
        // Input that was waited past, such as the move under QS_KEY, is still queued and is
        // removed before the next case.
        Drain();
    }
}

TEST_F(QueueTest, WaitingOnObjectsFails) {
    HANDLE object = nullptr;
    const DWORD start = headless::Ticks();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &object, FALSE, 30, QS_INPUT), WAIT_FAILED);
    // The clock has not moved, so the call failed at once instead of using up its 30 ms.
    EXPECT_EQ(headless::Ticks(), start);
}

}  // namespace
}  // namespace tovik_test
