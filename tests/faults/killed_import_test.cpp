// tovik-import --replace killed at random moments (SIGKILL, SIGTERM,
// SIGINT): the pack is always the old sequence or the new one, whole, as the
// saver's own loader (tovik-check) reads it; tovik-check names what a
// killed import left; and after the next import nothing of it is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/platform_test.h"
#include "support/tool_run.h"
#include "tools/bmp/bmp_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 150;

// A folder of frames of 24-bit colour (so each is written as it is, and a
// kill finds the import busy writing): count frames of width x height.
void WriteArt(const fs::path& folder, int count, int width, int height) {
    fs::create_directories(folder);
    for (int k = 0; k < count; ++k) {
        bmpfile::Layout layout;
        layout.width = width;
        layout.height = height;
        layout.bits = 24;
        layout.pixel = [k](int x, int y) {
            return static_cast<std::uint32_t>((x * 7 + k) & 0xFF) << 16 |
                   static_cast<std::uint32_t>((y * 5 + k) & 0xFF) << 8 | 0x40;
        };
        char name[32];
        std::snprintf(name, sizeof name, "f%02d.bmp", k);
        bmpfile::WriteBytes(folder / name, bmpfile::EncodeFile(layout));
    }
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class KilledImport : public tovik_test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ::alarm(300);
    }
    void TearDown() override {
        ::alarm(0);
        PlatformTest::TearDown();
    }
    fs::path Home() { return TempDir() / "home"; }
    fs::path Pack() { return Home() / "Tovik"; }
    // tovik-import --replace of art as pet, in a child of its own.
    pid_t StartImport(const fs::path& art) {
        const std::string home = Home().string(), from = art.string();
        // Nothing of the test's own output waits in a buffer the child would
        // write out again.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child != 0) return child;
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(TOVIK_IMPORT_EXE, "tovik-import", "--home", home.c_str(), "--no-user", "--name",
                "pet", "--replace", from.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int Import(const fs::path& art) {
        const pid_t child = StartImport(art);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    tovik_test::ToolResult Check() {
        return tovik_test::RunTool(TOVIK_CHECK_EXE,
                                   "--home " + Home().string() + " --no-user --sequence pet");
    }
    // The frames of the sequence pet as the saver reads it: 0 when it is not
    // whole.
    int FramesShown() {
        const tovik_test::ToolResult check = Check();
        if (check.code != 0 && check.code != 1) {
            ADD_FAILURE() << check.output;
            return 0;
        }
        const std::string text = tovik_test::ReadFile(Pack() / "pet.seq");
        const size_t items = text.find("Items=", text.find("[pet]"));
        return items == std::string::npos ? 0 : std::stoi(text.substr(items + 6));
    }
};

TEST_F(KilledImport, PackIsAlwaysTheOldOrTheNewAndTheNextImportLeavesNothingBehind) {
    const fs::path small = TempDir() / "small", large = TempDir() / "large";
    WriteArt(small, 3, 40, 30);
    WriteArt(large, 12, 320, 200);
    fs::create_directories(Home());
    ASSERT_EQ(Import(small), 0);
    ASSERT_EQ(FramesShown(), 3);
    // Kill moments spread over a whole import of the larger art.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Import(large), 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    ASSERT_EQ(FramesShown(), 12);
    std::mt19937 random(33);
    // The spread follows the machine's pace: each whole import of the
    // larger art below measures it again, since a busy machine (or a
    // sanitiser's build) can make one import many times longer or shorter
    // than the first.
    std::uniform_int_distribution<long long> delayMicroseconds(0, took);
    const int signals[] = {SIGKILL, SIGTERM, SIGINT};
    int leftovers = 0;
    bool largeIn = true;
    // Where the kills happen to miss every moment the import's work is on the
    // disk (a slow start under a sanitiser's build takes most of the time),
    // more are made, up to four times as many, before the test gives up.
    int kills = 0;
    for (int kill = 0; kill < kKills || (leftovers == 0 && kill < 4 * kKills); ++kill) {
        ++kills;
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t child = StartImport(largeIn ? small : large);
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, signals[kill % 3]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
        }

        const int shown = FramesShown();
        ASSERT_TRUE(shown == 3 || shown == 12) << "a killed import left " << shown << " frames";
        largeIn = shown == 12;
        const std::vector<std::string> entries = Entries(Pack());
        if (entries != std::vector<std::string>{"pet", "pet.seq"}) {
            ++leftovers;
            bool hidden = false;
            for (const std::string& entry : entries) hidden = hidden || entry[0] == '.';
            if (hidden) {
                const tovik_test::ToolResult check = Check();
                EXPECT_NE(check.output.find("the work folder of a tovik-import that was killed"),
                          std::string::npos)
                    << check.output;
            }
        }

        // The next import replaces the sequence and what the killed one left.
        const bool timed = !largeIn;
        const auto again = std::chrono::steady_clock::now();
        ASSERT_EQ(Import(largeIn ? small : large), 0);
        if (timed)
            delayMicroseconds = std::uniform_int_distribution<long long>(
                0, std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - again)
                       .count());
        largeIn = !largeIn;
        ASSERT_EQ(FramesShown(), largeIn ? 12 : 3);
        ASSERT_EQ(Entries(Pack()), (std::vector<std::string>{"pet", "pet.seq"}));
    }
    // Some kills must have landed inside an import for the test to mean
    // anything.
    RecordProperty("kills_that_left_something", leftovers);
    std::printf("%d of %d kills left something for the next import to remove\n", leftovers, kills);
    EXPECT_GT(leftovers, 0);
}

}  // namespace
