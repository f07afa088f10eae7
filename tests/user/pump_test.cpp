// Where a message pump starts: the backend hears it at every GetMessage and
// at the first PeekMessage of each drain of the queue.
#include "user/user_test.h"

namespace tovik_test {
namespace {

using PumpTest = UserTest;

enum class Call { Post, Peek, Get };

struct Step {
    Call call;
    BOOL result;  // what the Peek or Get returns
    long pumps;   // peeking pumps counted after the step
};

TEST_F(PumpTest, PeekingPumpsStartAfterGetOrAnEmptyPeek) {
    HWND w = FullScreen();
    ValidateRect(w, nullptr);
    const std::vector<Step> script = {
        {Call::Post, TRUE, 0},  {Call::Post, TRUE, 0},   // two messages wait
        {Call::Peek, TRUE, 1},                           // the very first peek
        {Call::Peek, TRUE, 1},  {Call::Peek, FALSE, 1},  // same drain
        {Call::Peek, FALSE, 2},                          // after an empty peek
        {Call::Post, TRUE, 2},  {Call::Peek, TRUE, 3},   // the next pass
        {Call::Post, TRUE, 3},  {Call::Get, TRUE, 3},    // GetMessage pumps without peeking
        {Call::Post, TRUE, 3},  {Call::Peek, TRUE, 4},   // after a GetMessage
    };
    for (size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& s = script[i];
        MSG msg;
        switch (s.call) {
            case Call::Post:
                PostMessage(w, kPrivate, 0, 0);
                break;
            case Call::Peek:
                EXPECT_EQ(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE), s.result);
                break;
            case Call::Get:
                EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), s.result);
                break;
        }
        EXPECT_EQ(headless::PumpCount(), s.pumps);
    }
}

TEST_F(PumpTest, InputFromThePumpHookArrivesInTheSamePeek) {
    HWND w = FullScreen();
    ValidateRect(w, nullptr);
    std::vector<long> seen;
    headless::OnPump([&seen](long pump) {
        seen.push_back(pump);
        if (pump == 2)
            headless::Inject(platform::InputEvent{platform::InputKind::Key, 0, 0, 'K', 0});
    });
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(seen, (std::vector<long>{1, 2}));
    headless::OnPump(nullptr);
}

TEST_F(PumpTest, GetMessageLetsTheDisplayTakeWhatChanged) {
    HWND w = FullScreen();
    HDC dc = GetDC(w);
    const RECT r{0, 0, 4, 4};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(headless::Screen().Dirty());
    PostMessage(w, kPrivate, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_FALSE(headless::Screen().Dirty());
    EXPECT_EQ(headless::PumpCount(), 0);
}

}  // namespace
}  // namespace tovik_test
