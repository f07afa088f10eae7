// The entry: one copy at a time, and the walk over the command line.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/kernel/startup.h"
#include "support/platform_test.h"

namespace {

using tovik_test::PlatformTest;

// Runs WinMain on an empty installation and returns what ran, in order:
// "s" for each saver run, "c" for each setup.
class Entry : public PlatformTest {
protected:
    std::string Walk(const char* commandLine, int& exitCode) {
        headless::SetModulePath((TempDir() / "tovik").string());
        // Each setup asks two questions; No and Cancel change nothing.
        std::vector<int> answers;
        for (int i = 0; i < 20; ++i) {
            answers.push_back(IDNO);
            answers.push_back(IDCANCEL);
        }
        headless::SetMessageBoxAnswers(answers);
        std::string runs;
        size_t boxesSeen = headless::MessageBoxCalls().size();
        auto noteSetups = [&] {
            size_t boxes = headless::MessageBoxCalls().size();
            for (; boxesSeen + 2 <= boxes; boxesSeen += 2) runs += 'c';
        };
        // A saver run shows no frames here, so each one ends at its first
        // pump, with a key pressed.
        exitCode = headless::RunProgram(commandLine, [&](long) {
            noteSetups();
            runs += 's';
            headless::PressKey();
        });
        noteSetups();
        return runs;
    }
};

TEST_F(Entry, WalksTheSwitchesInTurn) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},          {"s", ""},     {"c s", ""},     {"/s", "s"},    {"-s", "s"},
        {"/S", "s"},       {"-S", "s"},   {"/c", "c"},     {"-c", "c"},    {"/C", "c"},
        {"-C", "c"},       {"/x/s", "s"}, {"/c /s", "cs"}, {"/c/s", "cs"}, {"/s /c", "sc"},
        {"/s/s", "ss"},    {"/", ""},     {"-", ""},       {"/s /", "s"},  {"/s -", "s"},
        {"//s", ""},       {"/-s", ""},   {"-/c", ""},     {"/sc", "s"},   {"/ s", ""},
        {"x/cy-Sz", "cs"},
    };
    for (const auto& [line, expected] : cases) {
        int code = -1;
        EXPECT_EQ(Walk(line, code), expected) << "command line \"" << line << "\"";
        EXPECT_EQ(code, 0) << line;
    }
}

TEST_F(Entry, AnotherCopyRunningEndsAtOnceWithExitCode1) {
    for (const char* line : {"", "/s", "/c", "/c /s"}) {
        std::string text = line;
        EXPECT_EQ(WinMain(platform::ThisTask(), platform::OtherTask(), text.data(), 1), 1) << line;
        EXPECT_TRUE(headless::MessageBoxCalls().empty());
        EXPECT_EQ(headless::PumpCount(), 0);
    }
}

TEST_F(Entry, NoScreenEndsTheWalkWithExitCode2) {
    headless::SetModulePath((TempDir() / "tovik").string());
    headless::SetScreenAvailable(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(headless::RunProgram("/s /c"), 2);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "tovik: cannot open the saver window: no display can be opened\n");
    EXPECT_TRUE(headless::MessageBoxCalls().empty()) << "the setup after the failed saver ran";
}

}  // namespace
