// The cursor's display counter, the cursor position, the screen metrics and
// message boxes.
#include "platform/test_support.h"
#include "platform/user/user.h"
#include "user/user_test.h"

namespace tovik_test {
namespace {

using CursorTest = UserTest;

// Drives the cursor, metrics and message box calls against the headless backend, which supplies
// the position, screen size and answers and records what was asked. A ShowStep is one ShowCursor
// call with the count it must return and whether the cursor shows after it. The steps run in order
// on one counter, so each count depends on the steps before.
struct ShowStep {
    BOOL show;
    int count;
    bool visible;
};

TEST_F(CursorTest, ShowCursorKeepsACounter) {
    EXPECT_EQ(platform::CursorDisplayCount(), 0);
    // The cursor shows while the count is 0 or more. After two hides the count is -2, so the first
    // show reaches only -1 and leaves it hidden; the second reaches 0 and brings it back.
    const std::vector<ShowStep> steps = {
        {FALSE, -1, false}, {FALSE, -2, false}, {TRUE, -1, false},
        {TRUE, 0, true},    {TRUE, 1, true},    {FALSE, 0, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(ShowCursor(steps[i].show), steps[i].count);
        EXPECT_EQ(platform::CursorDisplayCount(), steps[i].count);
        EXPECT_EQ(headless::CursorVisible(), steps[i].visible);
    }
}

TEST_F(CursorTest, ResetBringsTheCounterBack) {
    ShowCursor(FALSE);
    platform::ResetUserForTest();
    EXPECT_EQ(platform::CursorDisplayCount(), 0);
    // The first hide had taken the count to -1; without the reset this one would return -2.
    EXPECT_EQ(ShowCursor(FALSE), -1);
}

TEST_F(CursorTest, GetCursorPosReadsTheBackend) {
    headless::SetCursor(123, -4);
    POINT p{0, 0};
    EXPECT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, -4);
    EXPECT_FALSE(GetCursorPos(nullptr));
}

TEST_F(CursorTest, SystemMetricsGiveTheScreenSize) {
    headless::SetScreenSize(1024, 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(99), 0);
}

TEST_F(CursorTest, MessageBoxAsksTheBackend) {
    headless::SetMessageBoxAnswers({IDYES});
    EXPECT_EQ(MessageBox(nullptr, "Use the palette?", "Tovik", MB_YESNO | MB_ICONQUESTION), IDYES);
    // The one answer set above went to the first box. Null text and caption are recorded as empty
    // strings.
    EXPECT_EQ(MessageBox(nullptr, nullptr, nullptr, MB_OK), IDOK);
    const auto& calls = headless::MessageBoxCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Use the palette?");
    EXPECT_EQ(calls[0].caption, "Tovik");
    EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(calls[1].text, "");
    EXPECT_EQ(calls[1].caption, "");
}

}  // namespace
}  // namespace tovik_test
