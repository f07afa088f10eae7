// Reads of files held in memory for a tool that reads the same files many
// times (platform::FileReadsHeld).
#include <string>
#include <vector>

#include "platform/kernel/file_reads_held.h"
#include "platform/kernel/kernel.h"
#include "platform/test_support.h"
#include "platform/violations.h"
#include "support/platform_test.h"

namespace {

using tovik_test::PlatformTest;
using tovik_test::WriteFile;

class FileReadsHeldTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        path_ = (TempDir() / "Seq" / "frame.bmp").string();
        WriteFile(path_, "0123456789abcdef");
    }
    // Every answer of a script of seeks and reads on the file, in order.
    std::vector<long> Walk(const std::string& name) {
        struct Step {
            LONG offset;
            int origin;  // 7: no origin there is; -1: a read of 3 bytes instead
        };
        const std::vector<Step> steps = {
            {0, 2},  {0, -1}, {10, 0}, {0, -1},  {-3, 1}, {0, -1},         {-2, 2},         {0, -1},
            {-1, 0}, {5, 7},  {0, -1}, {100, 0}, {0, -1}, {0x7FFFFFF0, 1}, {0x7FFFFFFF, 0}, {0, -1},
        };
        std::vector<long> answers;
        const HFILE file = _lopen(name.c_str(), OF_READ);
        answers.push_back(file == HFILE_ERROR ? -1 : 0);
        if (file == HFILE_ERROR) return answers;
        for (const Step& step : steps) {
            if (step.origin >= 0) {
                answers.push_back(_llseek(file, step.offset, step.origin));
                continue;
            }
            char bytes[3] = {};
            const UINT n = _lread(file, bytes, sizeof bytes);
            answers.push_back(static_cast<long>(n));
            for (UINT i = 0; i < n && i < sizeof bytes; ++i) answers.push_back(bytes[i]);
        }
        answers.push_back(_lclose(file));
        return answers;
    }
    std::string path_;
};

// Held or not, the program's reads and seeks give the same answers, the
// first read of a held file and the ones after it alike.
TEST_F(FileReadsHeldTest, ReadsAndSeeksAnswerAsTheFileDoes) {
    const std::vector<long> fromDisk = Walk(path_);
    const platform::FileReadsHeld held;
    EXPECT_EQ(Walk(path_), fromDisk) << "the read that takes the bytes";
    EXPECT_EQ(Walk(path_), fromDisk) << "a read from the bytes held";
    EXPECT_EQ(platform::LiveFiles(), 0);
    EXPECT_TRUE(platform::Violations().empty());
}

// While held, a file reads as it was at its first read, and its bytes are
// there for the tool; once the hold ends, it reads as it is.
TEST_F(FileReadsHeldTest, FileReadsAsItWasUntilTheHoldEnds) {
    auto firstBytes = [this] {
        char bytes[4] = {};
        const HFILE file = _lopen(path_.c_str(), OF_READ);
        EXPECT_NE(file, HFILE_ERROR);
        const UINT n = _lread(file, bytes, sizeof bytes);
        _lclose(file);
        return std::string(bytes, n);
    };
    {
        const platform::FileReadsHeld held;
        EXPECT_EQ(platform::HeldFileBytes(path_), nullptr);
        EXPECT_EQ(firstBytes(), "0123");
        WriteFile(path_, "new!");
        EXPECT_EQ(firstBytes(), "0123");
        const platform::FileBytes bytes = platform::HeldFileBytes(path_);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "0123456789abcdef");
    }
    EXPECT_EQ(platform::HeldFileBytes(path_), nullptr);
    EXPECT_EQ(firstBytes(), "new!");
}

// A held read is a live file as any other: counted, closed by a reset, and
// refused once closed; its handle is never one of the host's descriptors.
TEST_F(FileReadsHeldTest, HeldHandlesAreFilesOfTheirOwn) {
    const platform::FileReadsHeld held;
    const HFILE first = _lopen(path_.c_str(), OF_READ);
    const HFILE second = _lopen(path_.c_str(), OF_READ);
    ASSERT_NE(first, HFILE_ERROR);
    ASSERT_NE(second, HFILE_ERROR);
    EXPECT_NE(first, second);
    EXPECT_LT(first, 0);
    EXPECT_LT(second, 0);
    EXPECT_EQ(platform::LiveFiles(), 2);
    EXPECT_EQ(_lclose(first), 0);
    char c;
    EXPECT_EQ(_lread(first, &c, 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(platform::Violations().size(), 1u);
    platform::ClearViolations();
    platform::ResetKernelForTest();
    EXPECT_EQ(platform::LiveFiles(), 0);
    EXPECT_EQ(_lclose(second), HFILE_ERROR);
    platform::ClearViolations();
}

}  // namespace
