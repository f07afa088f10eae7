/*
 * Brackets each test with a platform reset and checks for leftovers in between. The temporary
 * folder is made only when a test first asks for it, and teardown removes it. The file helpers
 * work on whole files in binary mode.
 */
#include "support/platform_test.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/headless/headless.h"
#include "platform/leftovers/leftovers.h"

namespace tovik_test {

void PlatformTest::SetUp() {
    headless::Reset();
}

void PlatformTest::TearDown() {
    // Leftovers are read before the reset, which would wipe the evidence.
    if (expectClean_) {
        const platform::LeftBehind left = platform::Leftovers();
        EXPECT_TRUE(left.Clean()) << left.Describe();
    }
    headless::Reset();
    if (!tempDir_.empty()) {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

const std::filesystem::path& PlatformTest::TempDir() {
    if (tempDir_.empty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised names contain slashes, which would nest folders: "Keys/SomeTest.Maps/F1"
        // becomes "Keys_SomeTest.Maps_F1".
        for (char& c : name)
            if (c == '/') c = '_';
        tempDir_ = std::filesystem::temp_directory_path() /
                   ("tovik-test-" + std::to_string(::getpid()) + "-" + name);
        // An earlier run that ended before its teardown may have left a folder under the same
        // process id.
        std::filesystem::remove_all(tempDir_);
        std::filesystem::create_directories(tempDir_);
    }
    return tempDir_;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tovik_test
