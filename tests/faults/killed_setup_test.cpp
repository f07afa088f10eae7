// The setup's saves killed at random moments: the settings file is always
// the old one or the new one, whole, and what a killed save left is gone
// after the next save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support/saver_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;

// Every file the loop below can leave: the palette flips at every run and
// the speed steps 1, 15, 30.
std::set<std::string> PossibleFiles() {
    std::set<std::string> files;
    for (const char* palette : {"16col", "256col"}) {
        for (const char* speed : {"01", "15", "30"}) {
            files.insert(std::string("[Index]\r\nPalette=") + palette + "\r\nSpeed=" + speed +
                         "\r\n");
        }
    }
    return files;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() || entry.is_symlink()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class KilledSetup : public tovik_test::SaverRun {
protected:
    // A save that never ends is this test's failure, not its hang.
    void SetUp() override {
        SaverRun::SetUp();
        ::alarm(120);
    }
    void TearDown() override {
        ::alarm(0);
        SaverRun::TearDown();
    }
    // The setup run after run in a child process: yes to the palette (which
    // flips it), yes and then no to the speed (which steps it). Each run
    // saves twice. Runs only `runs` times when positive, for ever otherwise.
    pid_t StartSetups(int runs) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        for (int run = 0; runs <= 0 || run < runs; ++run) {
            headless::SetMessageBoxAnswers({IDYES, IDYES, IDNO});
            headless::RunProgram("/c");
        }
        ::_exit(0);
    }
    fs::path Ini() { return TempDir() / "tovik.ini"; }
};

TEST_F(KilledSetup, FileIsAlwaysWholeAndTheNextSaveLeavesNothingBehind) {
    const std::set<std::string> possible = PossibleFiles();
    tovik_test::WriteFile(Ini(), "[Index]\r\nPalette=16col\r\nSpeed=01\r\n");
    std::mt19937 random(12);
    // Kill moments spread over the first few milliseconds of saving, where
    // a child, once started, spends its time.
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    int leftovers = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t child = StartSetups(0);
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string after = tovik_test::ReadFile(Ini());
        ASSERT_EQ(possible.count(after), 1u) << "a killed save left: " << after;
        const auto entries = Entries(TempDir());
        if (entries.size() > 1) ++leftovers;
        for (const std::string& name : entries) {
            ASSERT_TRUE(name == "tovik.ini" || name == "tovik.ini.tmp") << name;
        }

        // The next save replaces what the killed one left.
        const pid_t next = StartSetups(1);
        ASSERT_GT(next, 0);
        ASSERT_EQ(::waitpid(next, &status, 0), next);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(possible.count(tovik_test::ReadFile(Ini())), 1u);
        ASSERT_EQ(Entries(TempDir()), std::vector<std::string>{"tovik.ini"});
    }
    // Some kills must have landed inside a save for the test to mean anything.
    RecordProperty("kills_that_left_a_temporary_file", leftovers);
    std::printf("%d of %d kills left a temporary file for the next save to replace\n", leftovers,
                kKills);
}

}  // namespace
