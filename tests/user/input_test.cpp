// Input from the backend as messages: which message each kind of event
// becomes, and which window gets it.
#include "user/user_test.h"
#include "support/case_names.h"

namespace tovik_test {
namespace {

using platform::InputEvent;
using platform::InputKind;

// The event is injected, and the queue must then hold exactly one message, made of the other three
// values.
struct InputCase {
    const char* name;
    InputEvent event;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class InputTest : public UserTest, public ::testing::WithParamInterface<InputCase> {};

// The window stands at (10, 20), so pointer positions arrive moved by that.
TEST_P(InputTest, BecomesItsMessage) {
    const InputCase& c = GetParam();
    HWND w = Make("Recorder", WS_POPUP | WS_VISIBLE, 10, 20, 100, 100);
    ASSERT_NE(w, nullptr);
    // A new visible window needs paint, and Drain would return that WM_PAINT behind the input.
    // Validating leaves the injected event as the only source of messages.
    ValidateRect(w, nullptr);
    headless::Inject(c.event);
    EXPECT_EQ(Drain(), (std::vector<Received>{{w, c.message, c.wParam, c.lParam}}));
}

// Pointer events hold screen positions and expect window ones: the left click at (15, 27) minus
// (10, 20) is (5, 7), packed as 0x00070005. The middle click, at (100, 100), falls one pixel past
// the last column and row of the window and is still delivered to it.
INSTANTIATE_TEST_SUITE_P(
    Events, InputTest,
    ::testing::Values(
        InputCase{"Key", {InputKind::Key, 0, 0, 0x41, 0}, WM_KEYDOWN, 0x41, 1},
        InputCase{"SysKey", {InputKind::SysKey, 0, 0, 0x73, 0}, WM_SYSKEYDOWN, 0x73, 0x20000001},
        InputCase{"LeftButton",
                  {InputKind::LeftButton, 15, 27, 0, 0},
                  WM_LBUTTONDOWN,
                  0x0001,
                  PackedLong(5, 7)},
        InputCase{"MiddleButton",
                  {InputKind::MiddleButton, 110, 120, 0, 0},
                  WM_MBUTTONDOWN,
                  0x0010,
                  PackedLong(100, 100)},
        InputCase{"RightButton", {InputKind::RightButton, 10, 20, 0, 0}, WM_RBUTTONDOWN, 0x0002, 0},
        // Left of and above the window: both words carry -1.
        InputCase{
            "MotionOutside", {InputKind::Motion, 9, 19, 0, 0}, WM_MOUSEMOVE, 0, PackedLong(-1, -1)},
        InputCase{
            "CloseRequest", {InputKind::CloseRequest, 0, 0, 0, 0}, WM_SYSCOMMAND, SC_CLOSE, 0},
        InputCase{"Activate", {InputKind::Activate, 0, 0, 0, 0}, WM_ACTIVATEAPP, TRUE, 0},
        InputCase{"Deactivate", {InputKind::Deactivate, 0, 0, 0, 0}, WM_ACTIVATEAPP, FALSE, 0}),
    tovik_test::CaseNames());

using InputTargetTest = UserTest;

const InputEvent kKey{InputKind::Key, 0, 0, 'X', 0};

TEST_F(InputTargetTest, GoesToTheNewestVisibleTopLevelWindow) {
    HWND first = Make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND second = Make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // These two are created after second, so choosing simply the newest window would pick one of
    // them. Being hidden or a child must rule them out.
    Make("Recorder", WS_POPUP, 0, 0, 10, 10);         // hidden
    Make("Recorder", WS_VISIBLE, 0, 0, 5, 5, first);  // a child
    Drain();
    headless::Inject(kKey);
    EXPECT_EQ(Drain(), (std::vector<Received>{{second, WM_KEYDOWN, 'X', 1}}));
    DestroyWindow(second);
    headless::Inject(kKey);
    EXPECT_EQ(Drain(), (std::vector<Received>{{first, WM_KEYDOWN, 'X', 1}}));
}

// Input that finds no window is lost rather than kept: the window made afterwards gets its own
// paint request and no key.
TEST_F(InputTargetTest, IsDroppedWithNoWindow) {
    headless::Inject(kKey);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    HWND w = FullScreen();
    EXPECT_EQ(Drain(), (std::vector<Received>{{w, WM_PAINT, 0, 0}}));
}

// Unlike a key, an activation change is not aimed at one window. Each top-level window gets its
// own copy, hidden or not, in the order they were created.
TEST_F(InputTargetTest, ActivationReachesEveryTopLevelWindow) {
    HWND shown = Make("Recorder", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND hidden = Make("Recorder", WS_POPUP, 0, 0, 10, 10);
    Drain();
    headless::Inject(InputEvent{InputKind::Deactivate, 0, 0, 0, 0});
    EXPECT_EQ(Drain(), (std::vector<Received>{{shown, WM_ACTIVATEAPP, FALSE, 0},
                                              {hidden, WM_ACTIVATEAPP, FALSE, 0}}));
}

TEST_F(InputTargetTest, ExposeRepaintsEveryWindowWithItsBackground) {
    HWND w = FullScreen();
    Drain();
    headless::Inject(InputEvent{InputKind::Expose, 0, 0, 0, 0});
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    // Creating the window already recorded messages; clearing them leaves just what the dispatch
    // causes. RecordingProc logs WM_PAINT and passes it to DefWindowProc, whose painting sends
    // WM_ERASEBKGND and validates the window, hence the order.
    Log().clear();
    DispatchMessage(&msg);
    EXPECT_EQ(MessagesOf(Log()), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_FALSE(PeekMessage(&msg, w, 0, 0, PM_REMOVE));
}

TEST_F(InputTargetTest, ADisplayChangeResizesMaximisedWindowsAndTellsEveryTopLevelOne) {
    HWND full = FullScreen();
    HWND plain = Make("Recorder", WS_POPUP | WS_VISIBLE, 5, 5, 10, 10);
    Make("Recorder", WS_VISIBLE, 0, 0, 5, 5, full);  // a child hears nothing
    Drain();
    // The event itself carries only zeros, so the new size has to be in place before it is
    // injected.
    headless::SetScreenSize(300, 200);
    headless::Inject(InputEvent{InputKind::DisplayChange, 0, 0, 0, 0});
    // Width in the low word, height in the high one: 300 and 200 pack to 0x00C8012C. The maximised
    // window hears its new size before the display change.
    const LPARAM size = PackedLong(300, 200);
    EXPECT_EQ(Drain(), (std::vector<Received>{{full, WM_SIZE, 2, size},
                                              {full, WM_DISPLAYCHANGE, 32, size},
                                              {plain, WM_DISPLAYCHANGE, 32, size}}));
}

TEST_F(InputTargetTest, InputQueuesBehindWhatWasPostedBefore) {
    HWND w = FullScreen();
    Drain();
    PostMessage(w, kPrivate, 0, 0);
    headless::Inject(kKey);
    EXPECT_EQ(MessagesOf(Drain()), (std::vector<UINT>{kPrivate, WM_KEYDOWN}));
}

// A message handed to TranslateMessage, what the call returns, and the character message it
// queues, if any. The two outcomes are separate: F1 and key releases return TRUE yet make nothing.
struct TranslateCase {
    UINT message;
    WPARAM key;
    BOOL result;
    std::optional<Received> made;  // hwnd left null: the window
};

TEST_F(InputTargetTest, TranslateMakesCharactersOfCharacterKeys) {
    const std::vector<TranslateCase> cases = {
        {WM_KEYDOWN, 'A', TRUE, Received{nullptr, WM_CHAR, 'a', 1}},
        {WM_KEYDOWN, '7', TRUE, Received{nullptr, WM_CHAR, '7', 1}},
        {WM_KEYDOWN, 0x20, TRUE, Received{nullptr, WM_CHAR, ' ', 1}},
        {WM_KEYDOWN, 0x0D, TRUE, Received{nullptr, WM_CHAR, '\r', 1}},
        {WM_KEYDOWN, 0x1B, TRUE, Received{nullptr, WM_CHAR, 0x1B, 1}},
        {WM_SYSKEYDOWN, 'F', TRUE, Received{nullptr, WM_SYSCHAR, 'f', 1}},
        {WM_KEYDOWN, 0x70, TRUE, std::nullopt},  // F1 makes no character
        {WM_KEYUP, 'A', TRUE, std::nullopt},
        {WM_SYSKEYUP, 'A', TRUE, std::nullopt},
        {WM_LBUTTONDOWN, 'A', FALSE, std::nullopt},
        {kPrivate, 'A', FALSE, std::nullopt},
    };
    HWND w = FullScreen();
    Drain();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "message 0x" << std::hex << c.message << " key 0x" << c.key);
        PostMessage(w, kPrivate + 5, 0, 0);  // already waiting: the character goes first
        // Built by hand and never queued, so the queue holds just the waiting message and whatever
        // TranslateMessage adds to it.
        const MSG key{w, c.message, c.key, 1, 0, {0, 0}};
        EXPECT_EQ(TranslateMessage(&key), c.result);
        std::vector<Received> expected;
        if (c.made) {
            expected.push_back(*c.made);
            expected.back().hwnd = w;
        }
        expected.push_back(Received{w, kPrivate + 5, 0, 0});
        EXPECT_EQ(Drain(), expected);
    }
}

}  // namespace
}  // namespace tovik_test
