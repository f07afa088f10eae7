// The class table: which registrations succeed, how names match, and when a
// class may go.
#include "user/user_test.h"

namespace tovik_test {
namespace {

using ClassesTest = UserTest;

// Registers, looks up and removes window classes, and judges each call by its return value, the
// count of live objects and the message log. OtherProc passes every message to DefWindowProc and
// writes nothing to the log, so a log that fills up shows that some other procedure ran. Several
// tests lean on Recorder and Shared, which are already registered when a test body starts.
LRESULT CALLBACK OtherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

struct SecondName {
    const char* name;
    bool accepted;
};

TEST_F(ClassesTest, SecondRegistrationOfANameFailsWhateverItsCase) {
    const std::vector<SecondName> cases = {
        {"Tovik", false}, {"TOVIK", false}, {"tOVIk", false},
        {"Tovik2", true}, {"Tovi", true},   {"Tovik ", true},
    };
    // Each round registers Tovik afresh and removes it again, so a round that left it behind would
    // fail the next one's ASSERT_NE. A trailing space counts: "Tovik " is a name of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Register("Tovik", 0), 0);
        EXPECT_EQ(Register(c.name, 0) != 0, c.accepted);
        EXPECT_TRUE(UnregisterClass("Tovik", nullptr));
        // A refused name made no class of its own. "TOVIK", for one, would name the class just
        // removed.
        if (c.accepted) {
            EXPECT_TRUE(UnregisterClass(c.name, nullptr));
        }
    }
}

TEST_F(ClassesTest, IncompleteClassesAreRefused) {
    WNDCLASS noName = {};
    noName.lpfnWndProc = OtherProc;
    WNDCLASS emptyName = noName;
    // Copied from noName, so it has a procedure and lacks just a usable name.
    emptyName.lpszClassName = "";
    WNDCLASS noProc = {};
    noProc.lpszClassName = "NoProc";
    EXPECT_EQ(RegisterClass(nullptr), 0);
    EXPECT_EQ(RegisterClass(&noName), 0);
    EXPECT_EQ(RegisterClass(&emptyName), 0);
    EXPECT_EQ(RegisterClass(&noProc), 0);
}

TEST_F(ClassesTest, EachClassGetsItsOwnAtom) {
    const ATOM a = Register("A", 0);
    const ATOM b = Register("B", 0);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    // A window can be made from the atom as well as from the name.
    HWND byAtom = Make(reinterpret_cast<LPCSTR>(uintptr_t{b}), WS_POPUP);
    EXPECT_NE(byAtom, nullptr);
}

TEST_F(ClassesTest, TheFirstRegistrationStays) {
    // Recorder is already taken, so OtherProc must not replace its procedure.
    ASSERT_EQ(Register("RECORDER", 0, nullptr, OtherProc), 0);
    HWND w = Make("recorder", WS_POPUP);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Log().empty()) << "the window should use the first class's procedure";
}

TEST_F(ClassesTest, UnknownClassMakesNoWindowAndOpensNoScreen) {
    EXPECT_EQ(Make("Nobody", kFullScreen), nullptr);
    EXPECT_FALSE(platform::TheBackend().ScreenOpen());
    EXPECT_EQ(platform::LiveWindows(), 0);
}

TEST_F(ClassesTest, AClassGoesOnlyWhenNoWindowOfItLives) {
    EXPECT_FALSE(UnregisterClass("Nobody", nullptr));
    HWND w = Make("Shared", WS_POPUP);
    ASSERT_NE(w, nullptr);
    // Refused while w lives; the same call works once w is destroyed, in any case of letters.
    EXPECT_FALSE(UnregisterClass("Shared", nullptr));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("SHARED", nullptr));
    EXPECT_FALSE(UnregisterClass("Shared", nullptr));
    EXPECT_EQ(Make("Shared", WS_POPUP), nullptr);
    // The name is free again.
    EXPECT_NE(Register("Shared", 0), 0);
}

TEST_F(ClassesTest, UnregisteringDeletesTheClassBrush) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(Register("Brushed", 0, brush), 0);
    // Registration hands the brush to the class: nothing here deletes it, yet the count falls from
    // 1 to 0.
    EXPECT_EQ(platform::LiveObjects().brushes, 1);
    EXPECT_TRUE(UnregisterClass("Brushed", nullptr));
    EXPECT_EQ(platform::LiveObjects().brushes, 0);
}

}  // namespace
}  // namespace tovik_test
