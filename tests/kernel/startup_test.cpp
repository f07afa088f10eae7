// The task start-up: the kept arguments and the single-copy lock, the last
// also across real processes.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/instance_lock.h"
#include "platform/kernel/startup.h"
#include "support/platform_test.h"

extern char** environ;

namespace {

using platform::InstanceLock;
using tovik_test::PlatformTest;

TEST(ProgramArguments, AreKeptAsGiven) {
    std::vector<std::string> strings = {"tovik", "/s", "a b", "", "--root"};
    std::vector<char*> argv;
    for (auto& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    platform::SetProgramArguments(static_cast<int>(strings.size()), argv.data());
    EXPECT_EQ(platform::ProgramArguments(), strings);
    platform::SetProgramArguments(0, argv.data());
    EXPECT_TRUE(platform::ProgramArguments().empty());
}

// Points XDG_RUNTIME_DIR somewhere for the life of the object.
class RuntimeDirVariable {
public:
    explicit RuntimeDirVariable(const std::optional<std::string>& value) {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old;
        Set(value);
    }
    ~RuntimeDirVariable() { Set(saved_); }
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv("XDG_RUNTIME_DIR", value->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

private:
    std::optional<std::string> saved_;
};

class InstanceLockTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        run_ = TempDir() / "run";
        std::filesystem::create_directories(run_);
        ::chmod(run_.c_str(), 0700);
        runtime_.emplace(run_.string());
    }
    void TearDown() override {
        platform::ReleaseInstanceLock();
        runtime_.reset();
        PlatformTest::TearDown();
    }

    std::filesystem::path run_;
    std::optional<RuntimeDirVariable> runtime_;
};

TEST_F(InstanceLockTest, LockFileLivesInTheRuntimeFolderWhenItIsUsable) {
    const std::string fallback = "/tmp/tovik-" + std::to_string(::getuid()) + ".lock";
    tovik_test::WriteFile(TempDir() / "plain-file", "");
    struct Case {
        std::optional<std::string> runtime;
        std::string lock;
    };
    const std::vector<Case> cases = {
        {run_.string(), (run_ / "tovik.lock").string()},
        {std::nullopt, fallback},
        {"", fallback},
        {"run", fallback},  // relative: not a place
        {(TempDir() / "missing").string(), fallback},
        {(TempDir() / "plain-file").string(), fallback},
    };
    for (const Case& c : cases) {
        runtime_->Set(c.runtime);
        EXPECT_EQ(platform::InstanceLockPath(), c.lock) << c.runtime.value_or("(unset)");
    }
}

TEST_F(InstanceLockTest, TakenOnceAndHeldUntilReleased) {
    EXPECT_EQ(platform::TakeInstanceLock(), InstanceLock::Taken);
    EXPECT_EQ(platform::TakeInstanceLock(), InstanceLock::Taken);
    struct stat info;
    ASSERT_EQ(::stat((run_ / "tovik.lock").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    platform::ReleaseInstanceLock();
    EXPECT_EQ(platform::TakeInstanceLock(), InstanceLock::Taken);
}

TEST_F(InstanceLockTest, UnopenableLockFileIsUnavailable) {
    tovik_test::WriteFile(TempDir() / "elsewhere", "");
    std::filesystem::create_directory(run_ / "tovik.lock");
    EXPECT_EQ(platform::TakeInstanceLock(), InstanceLock::Unavailable);
    std::filesystem::remove(run_ / "tovik.lock");
    std::filesystem::create_symlink(TempDir() / "elsewhere", run_ / "tovik.lock");
    EXPECT_EQ(platform::TakeInstanceLock(), InstanceLock::Unavailable) << "followed a link";
}

int RunTovik() {
    char* argv[] = {const_cast<char*>(TOVIK_EXE), nullptr};
    pid_t pid;
    if (::posix_spawn(&pid, TOVIK_EXE, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(InstanceLockTest, ProgramSeesACopyThatHoldsTheLock) {
    ASSERT_EQ(platform::TakeInstanceLock(), InstanceLock::Taken);
    EXPECT_EQ(RunTovik(), 1) << "a copy runs already";
    platform::ReleaseInstanceLock();
    EXPECT_EQ(RunTovik(), 0) << "no copy runs";
    // The lock file stays behind, unlocked: removing it could let two copies
    // lock two different files.
    ASSERT_TRUE(std::filesystem::remove(run_ / "tovik.lock"));
    std::filesystem::create_directory(run_ / "tovik.lock");
    EXPECT_EQ(RunTovik(), 0) << "no lock to be had: runs as the only copy";
}

TEST_F(InstanceLockTest, ProgramsStartedByTheHolderDoNotKeepTheLock) {
    ASSERT_EQ(platform::TakeInstanceLock(), InstanceLock::Taken);
    // A shell that outlives our hold on the lock: it waits for a line on a pipe.
    int line[2];
    ASSERT_EQ(::pipe(line), 0);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, line[0], 0);
    ::posix_spawn_file_actions_addclose(&actions, line[1]);
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("read x"),
                    nullptr};
    pid_t shell;
    ASSERT_EQ(::posix_spawn(&shell, "/bin/sh", &actions, nullptr, argv, environ), 0);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(line[0]);

    platform::ReleaseInstanceLock();
    EXPECT_EQ(RunTovik(), 0) << "the shell still holds the lock";

    ::close(line[1]);
    int status = 0;
    ::waitpid(shell, &status, 0);
}

// Two processes that try at the same instant: a pipe closed by the parent
// releases both at once, and each holds what it got until both have answered.
TEST_F(InstanceLockTest, OfTwoCopiesStartedTogetherExactlyOneGetsTheLock) {
    for (int round = 0; round < 10; ++round) {
        int start[2], answers[2], finish[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(answers), 0);
        ASSERT_EQ(::pipe(finish), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(start[1]);
                ::close(answers[0]);
                ::close(finish[1]);
                char c;
                while (::read(start[0], &c, 1) > 0) {
                }
                InstanceLock got = platform::TakeInstanceLock();
                char answer = got == InstanceLock::Taken           ? 'T'
                              : got == InstanceLock::HeldElsewhere ? 'H'
                                                                   : 'U';
                if (::write(answers[1], &answer, 1) != 1) ::_exit(2);
                while (::read(finish[0], &c, 1) > 0) {
                }
                ::_exit(0);
            }
        }
        ::close(start[0]);
        ::close(answers[1]);
        ::close(finish[0]);
        ::close(start[1]);  // both go
        std::string got;
        char c;
        while (got.size() < 2 && ::read(answers[0], &c, 1) == 1) got += c;
        ::close(finish[1]);
        ::close(answers[0]);
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, "HT") << "round " << round;
    }
}

}  // namespace
