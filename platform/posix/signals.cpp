#include "platform/posix/signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/kernel/close_request.h"
#include "platform/posix/watchdog.h"

namespace posix {

namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler sets this flag, which the input functions look at on every
// poll, and makes the pipe readable, which the waits on a display's
// connection poll beside it, so that they wake at once.
volatile std::sig_atomic_t closeSignal = 0;
int closePipe[2] = {-1, -1};

// The message box's child processes, while a box is up: each child forked
// meanwhile writes its id into the pipe as it starts, and the handler reads
// them from there. A box may go through several children (SDL tries its own
// X11 box, then zenity), so every one is kept, and each is killed once: a
// second kill could reach another process that took a reaped child's id.
// Only functions that are safe in a signal handler and in a freshly forked
// child are used on this path.
constexpr int kMostDialogChildren = 16;
volatile std::sig_atomic_t dialogInProgress = 0;
pid_t dialogChildren[kMostDialogChildren] = {};
bool dialogChildKilled[kMostDialogChildren] = {};
int dialogChildCount = 0;
pid_t dialogParent = 0;
int childPipe[2] = {-1, -1};
bool caught[NSIG] = {};

void ReadDialogChildren() {
    pid_t child = 0;
    while (childPipe[0] >= 0 && read(childPipe[0], &child, sizeof child) == sizeof child) {
        if (child > 0 && dialogChildCount < kMostDialogChildren) {
            dialogChildKilled[dialogChildCount] = false;
            dialogChildren[dialogChildCount++] = child;
        }
    }
}

// Kills the children not killed yet; false when there was none left.
bool KillDialogChildren() {
    ReadDialogChildren();
    bool killed = false;
    for (int i = 0; i < dialogChildCount; ++i) {
        if (dialogChildKilled[i]) continue;
        dialogChildKilled[i] = true;
        kill(dialogChildren[i], SIGKILL);
        killed = true;
    }
    return killed;
}

void OnCloseSignal(int signal) {
    int savedErrno = errno;
    closeSignal = 1;
    if (closePipe[1] >= 0) {
        const char byte = 0;
        // A full pipe is readable already.
        if (write(closePipe[1], &byte, 1) < 0) {
        }
    }
    CloseSignalCame();
    // With no child left to end, the box runs in this process, in a loop a
    // signal cannot wake: the signal then ends the program as its default
    // action does, rather than leave it hanging.
    if (dialogInProgress != 0 && !KillDialogChildren()) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    errno = savedErrno;
}

void InForkedChild() {
    if (dialogInProgress == 0) return;
    dialogInProgress = 0;
    // A box asked for after the program was told to end is never shown:
    // whatever the child was to run (the next dialog program SDL tries), it
    // ends at once.
    if (closeSignal != 0) _exit(1);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != dialogParent) _exit(1);
    for (int signal : kCloseSignals)
        if (caught[signal]) std::signal(signal, SIG_DFL);
    pid_t self = getpid();
    if (write(childPipe[1], &self, sizeof self) != sizeof self) _exit(1);
}

void DrainClosePipe() {
    char bytes[64];
    if (closePipe[0] < 0) return;
    while (read(closePipe[0], bytes, sizeof bytes) > 0) {
    }
}

void DrainChildPipe() {
    pid_t stale = 0;
    if (childPipe[0] < 0) return;
    while (read(childPipe[0], &stale, sizeof stale) > 0) {
    }
}

void Catch(int signal) {
    // A hangup the process was started to ignore (nohup) stays ignored. An
    // ignored SIGINT is not kept: a shell script starts every background job
    // with it ignored, yet "kill -INT" still means "end".
    struct sigaction previous {};
    if (signal == SIGHUP && sigaction(signal, nullptr, &previous) == 0 &&
        previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls elsewhere in the platform (file reads and
    // writes) restart, so a signal never shows up there as a failure.
    action.sa_flags = SA_RESTART;
    if (sigaction(signal, &action, nullptr) == 0) caught[signal] = true;
}

}  // namespace

void IgnoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

void CatchCloseSignals() {
    static const bool installed = [] {
        if (pipe2(childPipe, O_CLOEXEC | O_NONBLOCK) != 0) childPipe[0] = childPipe[1] = -1;
        if (childPipe[0] >= 0) pthread_atfork(nullptr, nullptr, InForkedChild);
        if (pipe2(closePipe, O_CLOEXEC | O_NONBLOCK) != 0) closePipe[0] = closePipe[1] = -1;
        StartWatchdog();
        for (int signal : kCloseSignals) Catch(signal);
        // The kernel's own waits (a settings write waiting for another
        // writer) end at a close signal too.
        platform::SetCloseRequestCheck(CloseSignalPending);
        return true;
    }();
    (void)installed;
}

bool TakeCloseSignal() {
    if (closeSignal == 0) return false;
    closeSignal = 0;
    DrainClosePipe();
    return true;
}

int CloseSignalFd() {
    return closePipe[0];
}

bool CloseSignalPending() {
    return closeSignal != 0;
}

DialogInProgress::DialogInProgress() {
    DrainChildPipe();
    dialogChildCount = 0;
    dialogParent = getpid();
    dialogInProgress = 1;
}

DialogInProgress::~DialogInProgress() {
    dialogInProgress = 0;
    dialogChildCount = 0;
    DrainChildPipe();
}

}  // namespace posix
