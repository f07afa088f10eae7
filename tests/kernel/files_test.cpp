// Reading files through the program's file calls.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/violations.h"
#include "platform/test_support.h"
#include "platform/kernel/kernel.h"
#include "support/platform_test.h"

namespace {

using tovik_test::PlatformTest;
using tovik_test::WriteFile;

// _lread returns an unsigned count, so the error value has to be cast before the two can be
// compared.
constexpr UINT kReadError = static_cast<UINT>(HFILE_ERROR);

class FilesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        path_ = (TempDir() / "Seq" / "walk.seq").string();
        // Sixteen bytes, each the hexadecimal digit of its own offset, so a byte read back tells
        // where the file position was: 'a' means 10.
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
    // The position carries over from step to step: 0 + 3 + 10 = 13 bytes are gone before the
    // fourth, which asks for 8 and gets the last 3. At the end a read returns 0, not an error.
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

// Whatever is in a file's place that is not a regular file is refused at
// once: a FIFO (even one with a writer holding it open, whose reads would
// wait for that writer), a device that never ends, a socket.
TEST_F(FilesTest, RefusesFifoDeviceAndSocket) {
    const std::string fifo = (TempDir() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_RDWR on a FIFO never blocks: it stands for a writer that never writes.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string socketPath = (TempDir() / "sock").string();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The address starts zeroed because string::copy below adds no terminator. The strict size
    // check leaves at least one zero byte after the path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding creates the socket's entry in the folder, which is all this test needs; nothing
    // listens or connects.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const std::string& path :
         {fifo, std::string("/dev/zero"), std::string("/dev/null"), socketPath}) {
        for (int mode : {OF_READ, OF_WRITE, OF_READWRITE}) {
            EXPECT_EQ(_lopen(path.c_str(), mode), HFILE_ERROR) << path << " mode " << mode;
        }
    }
    // A refused open must not leave a handle counted as live.
    EXPECT_EQ(platform::LiveFiles(), 0);
    ::close(listener);
    ::close(writer);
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
    // The rows depend on their order, since each successful read moves the position on by one.
    // After 'a' at 10 the position is 11, so -3 from there (origin 1) gives 8; origin 2 counts
    // from the end, 16 - 2 = 14. The two refused seeks leave the position alone, so they read on
    // with '1' and '2'. Seeking to 100, past the end, is allowed but reads nothing.
    const std::vector<Seek> seeks = {
        {10, 0, 10, 'a'},          {-3, 1, 8, '8'},          {-2, 2, 14, 'e'}, {0, 0, 0, '0'},
        {-1, 0, HFILE_ERROR, '1'}, {5, 7, HFILE_ERROR, '2'}, {0, 2, 16, '\0'}, {100, 0, 100, '\0'},
    };
    for (const Seek& s : seeks) {
        EXPECT_EQ(_llseek(file, s.offset, s.origin), s.position)
            << s.offset << " from " << s.origin;
        char c = '\0';
        UINT n = _lread(file, &c, 1);
        // A '\0' in the table stands for no byte read; c was preset to it and must then be
        // unchanged.
        EXPECT_EQ(n, s.next ? 1u : 0u);
        EXPECT_EQ(c, s.next);
    }
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(FilesTest, FindsTheFileWithoutRegardToCase) {
    // Both the folder and the file differ in case from what SetUp wrote, so each part of the path
    // has to be matched.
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
    // Two folders, a missing file in two modes, and an existing file with mode 3, which is none of
    // the three access modes.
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
    // The read, the seek and the second close each record one violation. They are expected here,
    // so they are cleared before the test ends.
    EXPECT_EQ(platform::Violations().size(), 3u);
    platform::ClearViolations();
}

TEST_F(FilesTest, ResetClosesWhatWasLeftOpen) {
    HFILE file = _lopen(path_.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_NE(_lopen(path_.c_str(), OF_READWRITE), HFILE_ERROR);
    EXPECT_EQ(platform::LiveFiles(), 2);
    // The reset closes both files without _lclose, so the old handle must then be refused like a
    // closed one. That read is a deliberate misuse, hence the clearing afterwards.
    platform::ResetKernelForTest();
    EXPECT_EQ(platform::LiveFiles(), 0);
    char c;
    EXPECT_EQ(_lread(file, &c, 1), kReadError);
    platform::ClearViolations();
}

}  // namespace
