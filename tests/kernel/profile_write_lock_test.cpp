// The lock a profile write holds from reading the file to replacing it: it
// keeps two writers of one folder from crossing, no other user can hold it,
// and the wait for it ends, in a bounded time or at a close signal, without
// writing.
#include <windows.h>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/kernel/close_request.h"
#include "platform/kernel/file_replace.h"
#include "platform/kernel/profile_write_failure.h"
#include "platform/test_support.h"
#include "support/environment_variable.h"
#include "support/platform_test.h"

namespace {

using tovik_test::ReadFile;
using tovik_test::WriteFile;
namespace fs = std::filesystem;

// The user and group "nobody" of Debian: another user than the writer.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

volatile std::sig_atomic_t closeSignal = 0;
void OnCloseSignal(int) {
    closeSignal = 1;
}
bool CloseSignalCame() {
    return closeSignal != 0;
}

class ProfileWriteLockTest : public tovik_test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        fs::create_directories(TempDir() / "run");
        fs::permissions(TempDir() / "run", fs::perms::owner_all);
        fs::create_directories(TempDir() / "settings");
        runtime_.emplace("XDG_RUNTIME_DIR", (TempDir() / "run").string());
        WriteFile(File(), "[A]\nx=1\n");
        // A close signal as the program catches it: a flag, and the
        // interrupted call restarted.
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, &previous_);
        closeSignal = 0;
        platform::SetCloseRequestCheck(CloseSignalCame);
    }
    void TearDown() override {
        EndHolder();
        platform::SetCloseRequestCheck(nullptr);
        ::sigaction(SIGTERM, &previous_, nullptr);
        platform::ResetProfileForTest();
        runtime_.reset();
        PlatformTest::TearDown();
    }

    fs::path File() { return TempDir() / "settings" / "tovik.ini"; }

    // Starts a process that holds the lock (take() in the child, which
    // keeps what it took until it is killed), and returns once it holds
    // it. Then, after signalAfterMs (when not negative), it sends this
    // process SIGTERM, and after releaseAfterMs (when not negative) it
    // ends.
    bool StartHolder(const std::function<bool()>& take, int signalAfterMs = -1,
                     int releaseAfterMs = -1) {
        int ready[2];
        if (::pipe(ready) != 0) return false;
        const pid_t parent = ::getpid();
        holder_ = ::fork();
        if (holder_ == 0) {
            ::close(ready[0]);
            if (!take()) ::_exit(1);
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            if (signalAfterMs >= 0) {
                ::usleep(static_cast<useconds_t>(signalAfterMs) * 1000);
                ::kill(parent, SIGTERM);
            }
            if (releaseAfterMs >= 0) {
                ::usleep(static_cast<useconds_t>(releaseAfterMs) * 1000);
                ::_exit(0);
            }
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        const bool held = holder_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return held;
    }
    void EndHolder() {
        if (holder_ <= 0) return;
        ::kill(holder_, SIGKILL);
        ::waitpid(holder_, nullptr, 0);
        holder_ = -1;
    }
    // In the holder: the writer's own lock, as another writer of ours
    // takes it.
    std::function<bool()> WritersLock() {
        const std::string file = File().string();
        return [file] {
            static std::optional<platform::ReplaceLock> lock;
            lock.emplace(file);
            return lock->Held();
        };
    }

    pid_t holder_ = -1;
    std::optional<tovik_test::EnvironmentVariable> runtime_;
    struct sigaction previous_ {};
};

// A second writer waits for the first: its change is made on the file as
// the first left it, once the first lets go.
TEST_F(ProfileWriteLockTest, WriterWaitsForAnotherWriterOfTheFolder) {
    ASSERT_TRUE(StartHolder(WritersLock(), -1, 200));
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), TRUE);
    EXPECT_EQ(ReadFile(File()), "[A]\nx=2\n");
}

// A writer that holds the lock for longer than a write ever takes does not
// hold this one up for good: the write fails, says why and changes nothing.
TEST_F(ProfileWriteLockTest, LockHeldTooLongFailsTheWriteAndSaysWhy) {
    platform::SetReplaceLockWaitForTest(100);
    ASSERT_TRUE(StartHolder(WritersLock()));
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), FALSE);
    EXPECT_EQ(ReadFile(File()), "[A]\nx=1\n");
    const auto failure = platform::FirstProfileWriteFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, File().string());
    EXPECT_NE(failure->reason.find("has held its lock"), std::string::npos) << failure->reason;
    EXPECT_NE(failure->reason.find("for more than 100 ms"), std::string::npos) << failure->reason;
}

// A close signal during the wait ends it, and the answer is not written,
// not then and not once the lock is let go.
TEST_F(ProfileWriteLockTest, CloseSignalEndsTheWaitWithoutWriting) {
    ASSERT_TRUE(StartHolder(WritersLock(), 100));
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), FALSE);
    EXPECT_TRUE(CloseSignalCame());
    EndHolder();
    EXPECT_EQ(ReadFile(File()), "[A]\nx=1\n");
    // The program ends as it was told, not for a failed save.
    EXPECT_FALSE(platform::FirstProfileWriteFailure());
}

// The folder lock that writers took before, an flock on the settings folder
// itself, can be held by any user who may read the folder (a
// ~/.config/tovik made 0755): held so, it keeps nothing from being written,
// and the lock that counts now cannot even be opened by that user.
TEST_F(ProfileWriteLockTest, AnotherUserCannotHoldUpTheWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "running as another user takes a privileged process";
    fs::permissions(TempDir(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    fs::permissions(TempDir() / "settings", fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec);
    const std::string folder = (TempDir() / "settings").string();
    const fs::path locks = TempDir() / "run" / "tovik";
    ASSERT_TRUE(StartHolder([folder] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)
            return false;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    }));
    EXPECT_EQ(WritePrivateProfileString("A", "x", "2", File().c_str()), TRUE);
    EXPECT_EQ(ReadFile(File()), "[A]\nx=2\n");
    EXPECT_FALSE(platform::FirstProfileWriteFailure());
    EndHolder();

    // The lock files are in a folder of the user's alone, and the other
    // user can neither open one nor make one in its place.
    int locksFound = 0;
    for (const auto& entry : fs::directory_iterator(locks)) {
        ++locksFound;
        const std::string lock = entry.path().string();
        EXPECT_FALSE(StartHolder([lock] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 ||
                ::setuid(kOtherUser) != 0)
                return false;
            // Ready (and so failing the test) only when the lock could be
            // had.
            const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        })) << lock;
        EndHolder();
    }
    EXPECT_EQ(locksFound, 1);
}

}  // namespace
