// What a downloaded pack may hold in the place of a frame or of the
// settings: a FIFO (with or without a writer holding it open), a folder, a
// device that never ends. The saver neither waits nor reads forever: each
// reads as a missing file, the saver runs and ends at a key, and the setup
// says that it could not save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "anim/state/sequence_state.h"
#include "platform/headless/headless.h"
#include "platform/kernel/profile_write_failure.h"
#include "support/saver_run.h"

namespace {

namespace fs = std::filesystem;
using tovik_test::SolidFrame;

struct Hostile {
    const char* what;
    std::function<void(const fs::path&)> make;
};

// A FIFO with a writer that never writes: without one an open for reading
// would wait, with one every read would.
class HeldFifo {
public:
    explicit HeldFifo(const fs::path& path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        EXPECT_GE(fd_, 0);
    }
    ~HeldFifo() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_ = -1;
};

const Hostile kHostile[] = {
    {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
    {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"/dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
};

class HostileFiles : public tovik_test::SaverRun {
protected:
    void SetUp() override {
        SaverRun::SetUp();
        Home().WriteFrame("good.bmp", SolidFrame(20, 10, 0xFFFFFF));
        // A wait that never ends is this test's failure, not its hang.
        ::alarm(60);
    }
    void TearDown() override {
        ::alarm(0);
        SaverRun::TearDown();
    }
    fs::path Frames() { return TempDir() / "tovik"; }
};

TEST_F(HostileFiles, FrameReadsAsMissingAndTheSaverEndsAtAKey) {
    for (const Hostile& hostile : kHostile) {
        SCOPED_TRACE(hostile.what);
        fs::remove_all(Frames() / "bad.bmp");
        hostile.make(Frames() / "bad.bmp");
        Home().WriteSequence(10, {{"A", "Spin|2|1", {"good.bmp", "bad.bmp", "good.bmp"}}});
        long pumps = 0;
        bool loaded = false;
        EXPECT_EQ(Run([&](long pump) {
                      pumps = pump;
                      if (pump == 1) {
                          loaded =
                              Seq.Bitmaps[1] != 0 && Seq.Bitmaps[2] == 0 && Seq.Bitmaps[3] != 0;
                      }
                      if (pump == 5) headless::PressKey();
                  }),
                  0);
        EXPECT_EQ(pumps, 5);
        EXPECT_TRUE(loaded) << "the good frames load and the other reads as missing";
    }
    fs::remove_all(Frames() / "bad.bmp");
    HeldFifo held(Frames() / "bad.bmp");
    EXPECT_EQ(Run(KeyAt(3)), 0) << "a FIFO with a writer";
}

TEST_F(HostileFiles, SettingsReadAsMissingAndTheSaverEndsAtAKey) {
    Home().WriteSequence(10, {{"A", "Spin|2|1", {"good.bmp"}}});
    for (const Hostile& hostile : kHostile) {
        SCOPED_TRACE(hostile.what);
        fs::remove_all(TempDir() / "tovik.ini");
        hostile.make(TempDir() / "tovik.ini");
        EXPECT_EQ(Run(KeyAt(3)), 0);
        EXPECT_EQ(Seq.FrameCount, 0) << "no sequence is named";
    }
    fs::remove_all(TempDir() / "tovik.ini");
    HeldFifo held(TempDir() / "tovik.ini");
    EXPECT_EQ(Run(KeyAt(3)), 0) << "a FIFO with a writer";
}

// The setup asks, cannot save, and the failure is noted for the task's end,
// naming the settings file; the file in the way is left as it was.
TEST_F(HostileFiles, SetupCannotSaveOverThem) {
    for (const Hostile& hostile : kHostile) {
        SCOPED_TRACE(hostile.what);
        platform::ClearProfileWriteFailure();
        fs::remove_all(TempDir() / "tovik.ini");
        hostile.make(TempDir() / "tovik.ini");
        headless::SetMessageBoxAnswers({IDYES, IDNO});
        EXPECT_EQ(headless::RunProgram("/c"), 0);
        const auto failure = platform::FirstProfileWriteFailure();
        ASSERT_TRUE(failure);
        EXPECT_EQ(fs::path(failure->file).filename(), "tovik.ini");
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(TempDir() / "tovik.ini")));
    }
    platform::ClearProfileWriteFailure();
}

}  // namespace
