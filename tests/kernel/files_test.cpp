// Reading files through the program's file calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/kernel/kernel.h"
#include "support/platform_test.h"

namespace {

using tovik_test::PlatformTest;
using tovik_test::WriteFile;

constexpr UINT kReadError = static_cast<UINT>(HFILE_ERROR);

class FilesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        path_ = (TempDir() / "Seq" / "walk.seq").string();
        WriteFile(path_, "0123456789abcdef");
    }
    std::string path_;
};

TEST_F(FilesTest, ReadsInPiecesUntilTheEnd) {
    HFILE file = _lopen(path_.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(platform::LiveFiles(), 1);
    struct Step {
        UINT ask;
        std::string got;
    };
    const std::vector<Step> steps = {{0, ""}, {3, "012"}, {10, "3456789abc"}, {8, "def"}, {4, ""}};
    for (const Step& step : steps) {
        std::string buffer(step.ask, '?');
        UINT n = _lread(file, buffer.data(), step.ask);
        ASSERT_EQ(n, step.got.size()) << "asking for " << step.ask;
        EXPECT_EQ(buffer.substr(0, n), step.got);
    }
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(platform::LiveFiles(), 0);
}

// A pipe hands over what has been written so far; the read goes on until
// the request is met or the writer is done.
TEST_F(FilesTest, ReadGoesOnAcrossShortReads) {
    std::string fifo = (TempDir() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        int fd = ::open(fifo.c_str(), O_WRONLY);
        bool ok = fd >= 0 && ::write(fd, "abc", 3) == 3;
        ::usleep(20000);  // lets the reader see the first part alone
        ok = ok && ::write(fd, "defg", 4) == 4;
        ::_exit(ok ? 0 : 1);
    }
    HFILE file = _lopen(fifo.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    std::string buffer(10, '?');
    EXPECT_EQ(_lread(file, buffer.data(), 10), 7u);
    EXPECT_EQ(buffer.substr(0, 7), "abcdefg");
    EXPECT_EQ(_lclose(file), 0);
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(FilesTest, SeeksFromEachOrigin) {
    HFILE file = _lopen(path_.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    struct Seek {
        LONG offset;
        int origin;
        LONG position;  // HFILE_ERROR when refused (the position stays)
        char next;      // the byte then read
    };
    const std::vector<Seek> seeks = {
        {10, 0, 10, 'a'},          {-3, 1, 8, '8'},          {-2, 2, 14, 'e'}, {0, 0, 0, '0'},
        {-1, 0, HFILE_ERROR, '1'}, {5, 7, HFILE_ERROR, '2'}, {0, 2, 16, '\0'}, {100, 0, 100, '\0'},
    };
    for (const Seek& s : seeks) {
        EXPECT_EQ(_llseek(file, s.offset, s.origin), s.position)
            << s.offset << " from " << s.origin;
        char c = '\0';
        UINT n = _lread(file, &c, 1);
        EXPECT_EQ(n, s.next ? 1u : 0u);
        EXPECT_EQ(c, s.next);
    }
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FilesTest, FindsTheFileWithoutRegardToCase) {
    std::string shouted = (TempDir() / "SEQ" / "WALK.SEQ").string();
    HFILE file = _lopen(shouted.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char c = '\0';
    EXPECT_EQ(_lread(file, &c, 1), 1u);
    EXPECT_EQ(c, '0');
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FilesTest, RefusesWhatIsNoFile) {
    struct Case {
        std::string path;
        int mode;
    };
    const std::vector<Case> cases = {
        {(TempDir() / "Seq").string(), OF_READ},
        {TempDir().string(), OF_READWRITE},
        {(TempDir() / "Seq" / "missing.seq").string(), OF_READ},
        {(TempDir() / "Seq" / "missing.seq").string(), OF_WRITE},  // _lopen never creates
        {path_, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(_lopen(c.path.c_str(), c.mode), HFILE_ERROR) << c.path;
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(platform::LiveFiles(), 0);
}

TEST_F(FilesTest, WriteOnlyFileCannotBeRead) {
    HFILE file = _lopen(path_.c_str(), OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    char c;
    EXPECT_EQ(_lread(file, &c, 1), kReadError);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(tovik_test::ReadFile(path_), "0123456789abcdef");  // opening does not truncate
}

TEST_F(FilesTest, ClosedHandleIsRefusedAndRecorded) {
    HFILE file = _lopen(path_.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(_lclose(file), 0);
    char c;
    EXPECT_EQ(_lread(file, &c, 1), kReadError);
    EXPECT_EQ(_llseek(file, 0, 0), HFILE_ERROR);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(platform::Violations().size(), 3u);
    platform::ClearViolations();
}

TEST_F(FilesTest, ResetClosesWhatWasLeftOpen) {
    HFILE file = _lopen(path_.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_NE(_lopen(path_.c_str(), OF_READWRITE), HFILE_ERROR);
    EXPECT_EQ(platform::LiveFiles(), 2);
    platform::ResetKernelForTest();
    EXPECT_EQ(platform::LiveFiles(), 0);
    char c;
    EXPECT_EQ(_lread(file, &c, 1), kReadError);
    platform::ClearViolations();
}

}  // namespace
