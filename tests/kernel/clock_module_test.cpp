// The clock the program reads and the module name it builds its paths from.
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support/platform_test.h"

namespace {

using ClockTest = tovik_test::PlatformTest;

TEST_F(ClockTest, ReadsTheBackendClock) {
    headless::SetTicks(1234);
    EXPECT_EQ(GetTickCount(), 1234u);
    EXPECT_EQ(GetCurrentTime(), 1234u);
    // 1234 + 66 = 1300, and both calls must move together because they read the one clock set
    // through headless.
    headless::AdvanceClock(66);
    EXPECT_EQ(GetTickCount(), 1300u);
    EXPECT_EQ(GetCurrentTime(), 1300u);
}

TEST_F(ClockTest, SleepMovesTheVirtualClockAndWraps) {
    headless::SetTicks(0xFFFFFFF0u);
    // 0xFFFFFFF0 lies 16 below the 32-bit limit, so sleeping 0x10 brings the count round to
    // exactly 0.
    Sleep(0x10);
    EXPECT_EQ(GetTickCount(), 0u);
    Sleep(250);
    EXPECT_EQ(GetTickCount(), 250u);
    Sleep(0);
    EXPECT_EQ(headless::Ticks(), 250u);
}

using ModuleTest = tovik_test::PlatformTest;

TEST_F(ModuleTest, NameUsesBackslashesAndFitsTheBuffer) {
    headless::SetModulePath("/opt/savers/tovik");
    struct Case {
        int size;
        std::string name;
    };
    // The full name has 17 characters and needs 18 bytes with its terminator. Size 17 therefore
    // drops the last letter, size 5 leaves 4 characters, and size 1 holds the terminator alone.
    const std::vector<Case> cases = {
        {260, "\\opt\\savers\\tovik"},
        {18, "\\opt\\savers\\tovik"},
        {17, "\\opt\\savers\\tovi"},
        {5, "\\opt"},
        {1, ""},
    };
    for (const Case& c : cases) {
        // Four spare bytes keep index c.size inside the vector, so an overrun shows as a lost '#'.
        std::vector<char> buffer(static_cast<size_t>(c.size) + 4, '#');
        int n = GetModuleFileName(nullptr, buffer.data(), c.size);
        EXPECT_EQ(n, static_cast<int>(c.name.size())) << "size " << c.size;
        EXPECT_EQ(std::string(buffer.data()), c.name);
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], '#') << "wrote past the buffer";
    }
    // With size 0 there is no room even for a terminator, so the byte must stay.
    char untouched = '#';
    EXPECT_EQ(GetModuleFileName(nullptr, &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
}

TEST_F(ModuleTest, TruncationKeepsWholeCharacters) {
    headless::SetModulePath("/srv/caf\xC3\xA9/t");  // é is two bytes
    char buffer[16];
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, 10), 8);  // 9 would split é
    EXPECT_EQ(std::string(buffer), "\\srv\\caf");
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, 11), 10);
    EXPECT_EQ(std::string(buffer), "\\srv\\caf\xC3\xA9");
}

}  // namespace
