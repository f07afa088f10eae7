#include "platform/posix/monitor_group.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/posix/watchdog.h"

namespace posix {

namespace {

// How long the copies have to end after SIGTERM before they are killed: a
// close signal wakes their waits at once, and the first saver itself has
// no more than kCloseGraceMs to end once a close signal reached it.
constexpr int kEndWaitMs = kCloseGraceMs * 3 / 4;
constexpr int kEndPollMs = 2;

struct Copy {
    pid_t pid = -1;
};

std::vector<Copy>& Copies() {
    static std::vector<Copy> copies;
    return copies;
}

// The exit code of the first copy that ended by itself, once it did.
std::optional<int>& FirstEnded() {
    static std::optional<int> code;
    return code;
}

bool endedTold = false;

int CodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Reaps the copies that ended; the first one's code is kept.
void Reap() {
    for (Copy& copy : Copies()) {
        if (copy.pid < 0) continue;
        int status = 0;
        pid_t done = waitpid(copy.pid, &status, WNOHANG);
        if (done != copy.pid) continue;
        copy.pid = -1;
        if (!FirstEnded()) FirstEnded() = CodeOf(status);
    }
}

void SleepMs(int milliseconds) {
    timespec pause{0, static_cast<long>(milliseconds) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::vector<std::string> MonitorCopyArguments(const platform::LaunchOptions& options,
                                              platform::BackendChoice backend, int monitor) {
    std::vector<std::string> arguments = {
        "/s", "--monitor", std::to_string(monitor), "--backend",
        backend == platform::BackendChoice::X11 ? "x11" : "wayland"};
    if (options.target.kind == platform::ScreenKind::Background)
        arguments.emplace_back("--background");
    if (options.sequence) arguments.insert(arguments.end(), {"--sequence", *options.sequence});
    if (options.target.scale)
        arguments.insert(arguments.end(), {"--scale", std::to_string(*options.target.scale)});
    if (options.home) arguments.insert(arguments.end(), {"--home", *options.home});
    if (options.noUser) arguments.emplace_back("--no-user");
    return arguments;
}

bool WantsMonitorGroup(const platform::LaunchOptions& options) {
    const platform::ScreenKind kind = options.target.kind;
    return options.eachMonitor.value_or(false) && !options.target.monitor &&
           (kind == platform::ScreenKind::FullScreen || kind == platform::ScreenKind::Background);
}

void StartMonitorGroup(const std::string& program, const platform::LaunchOptions& options,
                       platform::BackendChoice backend, int monitors) {
    const pid_t parent = getpid();
    for (int monitor = 2; monitor <= monitors; ++monitor) {
        // Everything the copy needs is made before the fork: between fork
        // and exec only calls safe in a signal handler are made.
        std::vector<std::string> words = MonitorCopyArguments(options, backend, monitor);
        words.insert(words.begin(), program);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // A copy never outlives the saver that started it, however that
            // one ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(0);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        if (pid > 0) Copies().push_back(Copy{pid});
    }
}

bool MonitorCopyEnded() {
    if (Copies().empty()) return false;
    Reap();
    if (!FirstEnded() || endedTold) return false;
    endedTold = true;
    return true;
}

void EndMonitorGroup() {
    if (Copies().empty()) return;
    Reap();
    const bool endedBefore = FirstEnded().has_value();
    for (const Copy& copy : Copies())
        if (copy.pid > 0) kill(copy.pid, SIGTERM);
    for (int waited = 0; waited < kEndWaitMs; waited += kEndPollMs) {
        bool running = false;
        for (Copy& copy : Copies()) {
            if (copy.pid < 0) continue;
            int status = 0;
            if (waitpid(copy.pid, &status, WNOHANG) == copy.pid)
                copy.pid = -1;
            else
                running = true;
        }
        if (!running) break;
        SleepMs(kEndPollMs);
    }
    for (Copy& copy : Copies()) {
        if (copy.pid < 0) continue;
        kill(copy.pid, SIGKILL);
        int status = 0;
        while (waitpid(copy.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    Copies().clear();
    // Only a copy that ended by itself tells the run's code; those ended
    // here were asked to.
    if (!endedBefore) FirstEnded().reset();
}

int MonitorGroupExitCode(int programResult) {
    if (programResult != 0 || !FirstEnded()) return programResult;
    return *FirstEnded();
}

bool MonitorGroupRunning() {
    return !Copies().empty();
}

}  // namespace posix
