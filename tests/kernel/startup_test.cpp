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
#include "platform/kernel/launch.h"
#include "platform/kernel/launch_options.h"
#include "platform/kernel/screen_names.h"
#include "platform/kernel/startup.h"
#include "support/environment_variable.h"
#include "support/platform_test.h"
#include "support/tool_run.h"

// Checks the start-up layer from the stored arguments, through the lock name settled from
// arguments and environment, down to the lock file made for that name. The lock belongs to the
// process and not to a test object, so the fixture releases it after each test and points
// XDG_RUNTIME_DIR at a folder of the test's own. The later tests look from outside: they spawn the
// real program, which inherits that variable, or fork copies that race for one lock. Pipes set the
// order between processes there, so no test depends on sleeping.
extern char** environ;

namespace {

using platform::InstanceLock;
using tovik_test::PlatformTest;

// One try at the lock; the reason of an Unavailable one is looked at where
// it matters.
InstanceLock Take(std::string_view target) {
    // The reason is dropped here. Tests that compare its text call TakeInstanceLock themselves.
    std::string problem;
    return platform::TakeInstanceLock(target, problem);
}

TEST(ProgramArguments, AreKeptAsGiven) {
    std::vector<std::string> strings = {"tovik", "/s", "a b", "", "--root"};
    // The pointers lead into the buffers of strings, so that vector must not grow or change while
    // argv is in use.
    std::vector<char*> argv;
    for (auto& s : strings) argv.push_back(s.data());
    // The closing null follows the convention of main and is not counted: five strings give a
    // count of 5 and six pointers.
    argv.push_back(nullptr);
    platform::SetProgramArguments(static_cast<int>(strings.size()), argv.data());
    EXPECT_EQ(platform::ProgramArguments(), strings);
    // argv still holds five strings here, so an empty result shows that the count decides and that
    // a second call replaces the first one's arguments.
    platform::SetProgramArguments(0, argv.data());
    EXPECT_TRUE(platform::ProgramArguments().empty());
}

class InstanceLockTest : public PlatformTest {
protected:
    // The folder has to exist before the variable names it, as a missing runtime folder makes the
    // lock folder fall back to /tmp. The chmod fixes the mode whatever the umask left.
    void SetUp() override {
        PlatformTest::SetUp();
        run_ = TempDir() / "run";
        std::filesystem::create_directories(run_);
        ::chmod(run_.c_str(), 0700);
        runtime_.emplace("XDG_RUNTIME_DIR", run_.string());
    }
    // Undoes SetUp in reverse, with the lock given up first: held any longer, it would carry over
    // into the next test of the same process.
    void TearDown() override {
        platform::ReleaseInstanceLock();
        runtime_.reset();
        PlatformTest::TearDown();
    }

    std::filesystem::path run_;
    // Optional so that SetUp can start the override late and TearDown can end it before the base
    // class tears down.
    std::optional<tovik_test::EnvironmentVariable> runtime_;
};

TEST_F(InstanceLockTest, LockFolderIsInTheRuntimeFolderWhenItIsUsable) {
    // The fallback carries the numeric user id, so each user has a folder of their own: user 1000
    // gets /tmp/tovik-1000.
    const std::string fallback = "/tmp/tovik-" + std::to_string(::getuid());
    // Something that exists but is no folder, for the last case below.
    tovik_test::WriteFile(TempDir() / "plain-file", "");
    struct Case {
        // No value means the variable is unset, which is a different case from set but empty. Both
        // end in the fallback.
        std::optional<std::string> runtime;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {run_.string(), (run_ / "tovik").string()},
        {std::nullopt, fallback},
        {"", fallback},
        {"run", fallback},  // relative: not a place
        {(TempDir() / "missing").string(), fallback},
        {(TempDir() / "plain-file").string(), fallback},
    };
    for (const Case& c : cases) {
        runtime_->Set(c.runtime);
        EXPECT_EQ(platform::InstanceLockFolder(), c.folder) << c.runtime.value_or("(unset)");
    }
}

// Keeps a null pointer away from the std::string constructor, which must not be given one. An
// empty string stays a value that is present.
std::optional<std::string> Maybe(const char* value) {
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Each target is a lock of its own: a full screen per display, a daemon's
// window per window (one per X screen under XScreenSaver), a background per
// display beside them, none for an ordinary window of the user's nor for a
// background on a connection of its own (WAYLAND_SOCKET).
TEST(InstanceLockTarget, IsOnePerDisplayAndDaemonWindow) {
    // A null pointer stands for a variable that is not set, and a target without a value for a
    // launch that takes no lock. The socket comes last with a default, so that only the rows about
    // it need to name it.
    struct Case {
        std::vector<std::string> arguments;
        const char* daemonWindow;
        const char* display;
        const char* wayland;
        std::optional<std::string> target;
        const char* socket = nullptr;
    };
    // The rows are best read in pairs. /s and /c share one name, and a Wayland display goes before
    // an X one when both are set. Window 4194307 is 0x400003, so the decimal option and the
    // daemon's hexadecimal window meet in one lock. Root on :0.1 keeps its screen number, but a
    // window on :0.1 is filed under the server :0.
    const std::vector<Case> cases = {
        {{"tovik", "/s"}, nullptr, ":0", nullptr, "screen-:0"},
        {{"tovik", "/c"}, nullptr, ":0", nullptr, "screen-:0"},
        {{"tovik", "/s"}, nullptr, ":1", nullptr, "screen-:1"},
        {{"tovik", "/c"}, nullptr, nullptr, nullptr, "screen-"},
        {{"tovik", "/s"}, nullptr, ":0", "wayland-1", "screen-wayland-1"},
        {{"tovik", "--root"}, nullptr, ":0.0", nullptr, "root-:0"},
        {{"tovik", "--root"}, nullptr, ":0.1", nullptr, "root-:0.1"},
        {{"tovik", "--root"}, "0x400003", ":0.1", nullptr, "window-:0-0x400003"},
        {{"tovik", "/s"}, nullptr, ":0.0", nullptr, "screen-:0"},
        {{"tovik", "/s"}, nullptr, "unix:0", nullptr, "screen-:0"},
        {{"tovik", "/s"}, nullptr, ":0", "./wayland-1", "screen-wayland-1"},
        {{"tovik", "--window-id", "4194307"}, nullptr, ":0", nullptr, "window-:0-0x400003"},
        {{"tovik", "--window"}, nullptr, ":0", nullptr, std::nullopt},
        {{"tovik", "--window", "/c"}, nullptr, ":0", nullptr, std::nullopt},
        {{"tovik", "--background"}, nullptr, ":0", nullptr, "background-:0"},
        {{"tovik", "--background"}, nullptr, ":0", "wayland-1", "background-wayland-1"},
        {{"tovik", "--background"}, nullptr, "unix:0.0", nullptr, "background-:0"},
        {{"tovik", "--background"}, nullptr, ":0", "./wayland-1", "background-wayland-1"},
        {{"tovik", "--background"}, nullptr, nullptr, "wayland-1", std::nullopt, "5"},
        {{"tovik", "/s"}, nullptr, nullptr, "wayland-1", "screen-wayland-1", "5"},
        {{"tovik", "/s", "--monitor", "2"}, nullptr, ":0", nullptr, "screen-:0-monitor-2"},
        {{"tovik", "--background", "--monitor", "3"},
         nullptr,
         nullptr,
         "wayland-1",
         "background-wayland-1-monitor-3"},
        {{"tovik", "--window", "--monitor", "2"}, nullptr, ":0", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        platform::LaunchEnvironment environment;
        // An unset display reaches SettleLaunch as an empty string, which is why /c without a
        // display expects the bare name "screen-".
        environment.display = c.display != nullptr ? c.display : "";
        environment.waylandDisplay = c.wayland != nullptr ? c.wayland : "";
        // Only the presence of the socket is passed on, so the "5" in the rows has no effect as a
        // number.
        environment.waylandSocket = c.socket != nullptr;
        environment.daemonWindow = Maybe(c.daemonWindow);
        EXPECT_EQ(platform::SettleLaunch(c.arguments, environment).lockName, c.target)
            << c.arguments.back() << " on " << (c.display ? c.display : "(no display)");
    }
}

// Every spelling of one display names one lock; displays that may be other
// servers keep names of their own.
TEST(ScreenNames, XDisplayHasOneNamePerScreen) {
    // The screen name keeps a screen number other than zero, and the server name drops it: :90.1
    // gives :90.1 and :90.
    struct Case {
        const char* display;
        const char* screen;
        const char* server;
    };
    // Numbers lose their leading zeros, so :090.00 becomes :90. A unix prefix goes, along with any
    // host after its slash, while a TCP host stays in lower case. A name that does not parse comes
    // back unchanged for both parts, with no half-cleaned form in between.
    const std::vector<Case> cases = {
        {":90", ":90", ":90"},
        {":90.0", ":90", ":90"},
        {":090.00", ":90", ":90"},
        {"unix:90", ":90", ":90"},
        {"unix:90.0", ":90", ":90"},
        {"unix/:90", ":90", ":90"},
        {"unix/anyhost:90", ":90", ":90"},
        {":90.1", ":90.1", ":90"},
        {"unix:90.1", ":90.1", ":90"},
        // TCP: the local server only if it listens, and under ssh -X
        // another machine's display.
        {"localhost:90", "localhost:90", "localhost:90"},
        {"localhost:10.0", "localhost:10", "localhost:10"},
        {"tcp/localhost:10.0", "localhost:10", "localhost:10"},
        {"LocalHost:10.2", "localhost:10.2", "localhost:10"},
        {"192.168.1.5:0", "192.168.1.5:0", "192.168.1.5:0"},
        // Not an X display name as these parts read it: kept as it stands.
        {"", "", ""},
        {"90", "90", "90"},
        {":", ":", ":"},
        {":x", ":x", ":x"},
        {":90.", ":90.", ":90."},
        {":90.x", ":90.x", ":90.x"},
        {"host::0", "host::0", "host::0"},
        {"/tmp/.X11-unix/X90", "/tmp/.X11-unix/X90", "/tmp/.X11-unix/X90"},
        {"local/host:0", "local/host:0", "local/host:0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CanonicalXDisplay(c.display, platform::XNamePart::Screen), c.screen)
            << c.display;
        EXPECT_EQ(platform::CanonicalXDisplay(c.display, platform::XNamePart::Server), c.server)
            << c.display;
    }
}

TEST_F(InstanceLockTest, WaylandDisplayInTheRuntimeFolderIsNamedByItsFileName) {
    std::filesystem::create_directories(TempDir() / "elsewhere");
    // A second way into the same runtime folder, so that comparing the two paths as text would not
    // be enough.
    std::filesystem::create_directory_symlink(run_, TempDir() / "run-link");
    const std::string runtime = run_.string();
    struct Case {
        std::string display;
        std::string name;
    };
    // No file called wayland-1 is ever made, so the naming has to work before a compositor has its
    // socket there. Paths outside the runtime folder keep their full form, less any "." step, even
    // when their folder is missing.
    const std::vector<Case> cases = {
        {"wayland-1", "wayland-1"},
        {"./wayland-1", "wayland-1"},
        {runtime + "/wayland-1", "wayland-1"},
        {runtime + "//wayland-1", "wayland-1"},
        {runtime + "/../run/wayland-1", "wayland-1"},
        {(TempDir() / "run-link" / "wayland-1").string(), "wayland-1"},
        {(TempDir() / "elsewhere" / "wayland-1").string(),
         (TempDir() / "elsewhere" / "wayland-1").string()},
        {(TempDir() / "elsewhere" / "." / "wayland-1").string(),
         (TempDir() / "elsewhere" / "wayland-1").string()},
        {(TempDir() / "missing" / "wayland-1").string(),
         (TempDir() / "missing" / "wayland-1").string()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::CanonicalWaylandDisplay(c.display, runtime.c_str()), c.name)
            << c.display;
    // Without a runtime folder, only the spelling is made plain.
    EXPECT_EQ(platform::CanonicalWaylandDisplay(runtime + "/wayland-1", nullptr),
              runtime + "/wayland-1");

    // The same rule through SettleLaunch, which gets the runtime folder from this struct: the full
    // path must end in the same lock as plain wayland-1.
    platform::LaunchEnvironment environment;
    environment.waylandDisplay = runtime + "/wayland-1";
    environment.runtimeFolder = runtime;
    EXPECT_EQ(platform::SettleLaunch({"tovik", "/s"}, environment).lockName, "screen-wayland-1");
}

TEST_F(InstanceLockTest, LockFileIsNamedForItsTargetInAPrivateFolder) {
    // Colons and slashes turn into underscores and dots stay. With no slash left, "screen-../../x"
    // is one file name and cannot lead out of the lock folder.
    EXPECT_EQ(platform::InstanceLockPath("window-:0-0x400003"),
              (run_ / "tovik" / "window-_0-0x400003.lock").string());
    EXPECT_EQ(platform::InstanceLockPath("screen-../../x"),
              (run_ / "tovik" / "screen-.._.._x.lock").string());
    // Has to come before the stat calls, since the modes are read from the folder and file that
    // are there once the lock is taken.
    EXPECT_EQ(Take("screen-:0"), InstanceLock::Taken);
    struct stat info;
    ASSERT_EQ(::stat((run_ / "tovik").c_str(), &info), 0);
    // The mask leaves the permission bits alone, as st_mode also holds the file type.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((run_ / "tovik" / "screen-_0.lock").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(InstanceLockTest, TakenOnceAndHeldUntilReleased) {
    EXPECT_EQ(Take("screen-:0"), InstanceLock::Taken);
    // A repeat by the process that already holds the lock counts as Taken, not as HeldElsewhere.
    EXPECT_EQ(Take("screen-:0"), InstanceLock::Taken);
    platform::ReleaseInstanceLock();
    EXPECT_EQ(Take("screen-:0"), InstanceLock::Taken);
}

// An Unavailable lock says why, naming the file or the folder, for the line
// the start-up prints.
TEST_F(InstanceLockTest, UnavailableLockNamesTheFileOrFolderInTheWay) {
    // The obstacles below are put up one at a time on the same two paths, each cleared before the
    // next, so that every message has a single cause.
    const std::string folder = (run_ / "tovik").string();
    const std::string file = folder + "/screen-_0.lock";
    // A directory where the lock file belongs makes the open fail. The folder around it gets mode
    // 0700, as otherwise its own mode could be the reason given.
    std::filesystem::create_directories(file);
    ::chmod(folder.c_str(), 0700);
    // One string serves all four calls, and the exact comparisons hold only if each failure
    // replaces the text of the one before.
    std::string problem;
    EXPECT_EQ(platform::TakeInstanceLock("screen-:0", problem), InstanceLock::Unavailable);
    EXPECT_EQ(problem, "cannot open the lock file " + file + ": Is a directory");
    std::filesystem::remove(file);
    tovik_test::WriteFile(TempDir() / "elsewhere", "");
    // The link leads to an ordinary file that exists, so being a link is all that is wrong with
    // it.
    std::filesystem::create_symlink(TempDir() / "elsewhere", file);
    EXPECT_EQ(platform::TakeInstanceLock("screen-:0", problem), InstanceLock::Unavailable);
    EXPECT_EQ(problem, "the lock file " + file + " is a link");
    // Removes the link and not the file it leads to. The folder is then empty, and its mode 0750
    // is the only thing left to object to: access for the group is already too much.
    std::filesystem::remove(file);
    ::chmod(folder.c_str(), 0750);
    EXPECT_EQ(platform::TakeInstanceLock("screen-:0", problem), InstanceLock::Unavailable);
    EXPECT_EQ(problem, "others may enter the lock folder " + folder + " (mode 0750)");
    std::filesystem::remove(folder);
    tovik_test::WriteFile(folder, "");
    EXPECT_EQ(platform::TakeInstanceLock("screen-:0", problem), InstanceLock::Unavailable);
    EXPECT_EQ(problem,
              "the lock folder " + folder + " is no folder (a link or a file is in its place)");
}

TEST_F(InstanceLockTest, UnopenableLockFileIsUnavailable) {
    tovik_test::WriteFile(TempDir() / "elsewhere", "");
    std::filesystem::create_directories(run_ / "tovik" / "screen-_0.lock");
    // The folder itself is a good one: the file alone is in the way.
    ::chmod((run_ / "tovik").c_str(), 0700);
    EXPECT_EQ(Take("screen-:0"), InstanceLock::Unavailable);
    std::filesystem::remove(run_ / "tovik" / "screen-_0.lock");
    std::filesystem::create_symlink(TempDir() / "elsewhere", run_ / "tovik" / "screen-_0.lock");
    // Refused although the file behind the link could be opened.
    EXPECT_EQ(Take("screen-:0"), InstanceLock::Unavailable) << "followed a link";
}

TEST_F(InstanceLockTest, FolderThatOthersMayEnterIsNoPlaceForLocks) {
    std::filesystem::create_directories(run_ / "tovik");
    ::chmod((run_ / "tovik").c_str(), 0777);
    EXPECT_EQ(Take("screen-:0"), InstanceLock::Unavailable);
    // remove takes only an empty folder and throws otherwise, so this step also needs the refused
    // try to have left no lock file inside.
    std::filesystem::remove(run_ / "tovik");
    // The folder behind the link is private, which leaves the link itself as the only ground for
    // refusal.
    std::filesystem::create_directories(TempDir() / "other");
    ::chmod((TempDir() / "other").c_str(), 0700);
    std::filesystem::create_directory_symlink(TempDir() / "other", run_ / "tovik");
    EXPECT_EQ(Take("screen-:0"), InstanceLock::Unavailable) << "followed a link";
}

// Gives the program's exit code, or -1 if it could not be started or was ended by a signal, so a
// crash cannot pass for an answer of 0 or 1.
int RunTovik() {
    char* argv[] = {const_cast<char*>(TOVIK_EXE), nullptr};
    pid_t pid;
    // Handing on environ gives the child the fixture's XDG_RUNTIME_DIR, and with it the same lock
    // folder as the test.
    if (::posix_spawn(&pid, TOVIK_EXE, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    // A wait interrupted by a signal returns -1 and is tried again.
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lock that the program run with no arguments takes here.
std::string PlainRunTarget() {
    // Reads the real environment, which the spawned program inherits, so both settle on the same
    // name. The dereference relies on a plain run having a lock.
    return *platform::SettleLaunch({"tovik"}, platform::ProcessEnvironment()).lockName;
}

TEST_F(InstanceLockTest, ProgramSeesACopyThatHoldsTheLock) {
    // An ASSERT, because the exit codes below mean nothing unless this process holds the lock.
    ASSERT_EQ(Take(PlainRunTarget()), InstanceLock::Taken);
    EXPECT_EQ(RunTovik(), 1) << "a copy runs already";
    platform::ReleaseInstanceLock();
    EXPECT_EQ(RunTovik(), 0) << "no copy runs";
    // The lock file stays behind, unlocked: removing it could let two copies
    // lock two different files.
    const std::filesystem::path lock = platform::InstanceLockPath(PlainRunTarget());
    // remove returns true only if there was something to remove, which proves that the release
    // left the file in place.
    ASSERT_TRUE(std::filesystem::remove(lock));
    std::filesystem::create_directory(lock);
    EXPECT_EQ(RunTovik(), 0) << "no lock to be had: runs as the only copy";
    // And says why, naming the file in the way.
    const tovik_test::ToolResult run = tovik_test::RunTool(TOVIK_EXE, "");
    EXPECT_EQ(run.code, 0);
    // Searches for parts of the output, stopping before the display name, which depends on where
    // the test runs.
    EXPECT_NE(run.output.find("tovik: no single-copy lock for the screen of display \""),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("(cannot open the lock file " + lock.string() + ": Is a directory)"),
              std::string::npos)
        << run.output;
}

TEST_F(InstanceLockTest, ProgramsStartedByTheHolderDoNotKeepTheLock) {
    ASSERT_EQ(Take(PlainRunTarget()), InstanceLock::Taken);
    // A shell that outlives our hold on the lock: it waits for a line on a pipe.
    int line[2];
    // The shell reads from this pipe and the test keeps the write end, so the test decides how
    // long the shell lives.
    ASSERT_EQ(::pipe(line), 0);
    // The shell's standard input becomes the read end, and its copy of the write end is closed.
    // With that copy open it would never see the end of the input and the waitpid below would
    // hang.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, line[0], 0);
    ::posix_spawn_file_actions_addclose(&actions, line[1]);
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("read x"),
                    nullptr};
    pid_t shell;
    // Spawned while the lock is held: a lock descriptor not marked close-on-exec would pass to the
    // shell here and outlive the release.
    ASSERT_EQ(::posix_spawn(&shell, "/bin/sh", &actions, nullptr, argv, environ), 0);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(line[0]);

    platform::ReleaseInstanceLock();
    EXPECT_EQ(RunTovik(), 0) << "the shell still holds the lock";

    ::close(line[1]);
    // Closing the last write end has ended the shell's read, so this wait returns and leaves no
    // zombie.
    int status = 0;
    ::waitpid(shell, &status, 0);
}

// Two processes that try at the same instant: a pipe closed by the parent
// releases both at once, and each holds what it got until both have answered.
TEST_F(InstanceLockTest, OfTwoCopiesStartedTogetherExactlyOneGetsTheLock) {
    // A race can come out right by luck, so it is run ten times.
    for (int round = 0; round < 10; ++round) {
        // Closing start lets the children go, answers carries one letter from each, and closing
        // finish lets them exit.
        int start[2], answers[2], finish[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(answers), 0);
        ASSERT_EQ(::pipe(finish), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            // Each child closes its own write ends of start and finish. A copy left open in either
            // child would keep the end of file from both.
            child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(start[1]);
                ::close(answers[0]);
                ::close(finish[1]);
                char c;
                // Nothing is ever written to start. The read blocks, then returns 0 once the last
                // write end is closed.
                while (::read(start[0], &c, 1) > 0) {
                }
                InstanceLock got = Take("screen-:0");
                // Three letters, so that a lock that could not be had at all is told apart from
                // one the other copy holds.
                char answer = got == InstanceLock::Taken           ? 'T'
                              : got == InstanceLock::HeldElsewhere ? 'H'
                                                                   : 'U';
                // _exit leaves without running the parent's test clean-up in the child. Code 2
                // fails the status check below.
                if (::write(answers[1], &answer, 1) != 1) ::_exit(2);
                // The winner must stay alive here: its exit would free the lock, and a slower
                // sibling could then take it as well and answer T.
                while (::read(finish[0], &c, 1) > 0) {
                }
                ::_exit(0);
            }
        }
        ::close(start[0]);
        ::close(answers[1]);
        ::close(finish[0]);
        ::close(start[1]);  // both go
        // Collects two letters, or fewer if both children end without answering, since the read
        // then meets the end of file.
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
        // The answers arrive in either order, so they are sorted: "TH" becomes "HT". Two winners
        // give "TT" and fail.
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, "HT") << "round " << round;
    }
}

}  // namespace
