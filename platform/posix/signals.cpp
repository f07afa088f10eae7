#include "platform/posix/signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace posix {

namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler sets this flag, which the input functions look at on every
// poll; the waiting ones wake often enough to notice it.
volatile std::sig_atomic_t closeSignal = 0;

// The message box's child process, while a box is up: the child writes its
// id into the pipe as it starts, and the handler reads it from there. Only
// functions that are safe in a signal handler and in a freshly forked child
// are used on this path.
volatile std::sig_atomic_t dialogInProgress = 0;
volatile pid_t dialogChild = 0;
pid_t dialogParent = 0;
int childPipe[2] = {-1, -1};
bool caught[NSIG] = {};

pid_t ReadDialogChild() {
    if (dialogChild > 0) return dialogChild;
    pid_t child = 0;
    if (childPipe[0] >= 0 && read(childPipe[0], &child, sizeof child) == sizeof child && child > 0)
        dialogChild = child;
    return dialogChild;
}

void OnCloseSignal(int signal) {
    int savedErrno = errno;
    closeSignal = 1;
    if (dialogInProgress != 0) {
        pid_t child = ReadDialogChild();
        if (child > 0) {
            kill(child, SIGKILL);
        } else {
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        }
    }
    errno = savedErrno;
}

void InForkedChild() {
    if (dialogInProgress == 0) return;
    dialogInProgress = 0;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != dialogParent) _exit(1);
    for (int signal : kCloseSignals)
        if (caught[signal]) std::signal(signal, SIG_DFL);
    pid_t self = getpid();
    if (write(childPipe[1], &self, sizeof self) != sizeof self) _exit(1);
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

void CatchCloseSignals() {
    static const bool installed = [] {
        if (pipe2(childPipe, O_CLOEXEC | O_NONBLOCK) != 0) childPipe[0] = childPipe[1] = -1;
        if (childPipe[0] >= 0) pthread_atfork(nullptr, nullptr, InForkedChild);
        for (int signal : kCloseSignals) Catch(signal);
        return true;
    }();
    (void)installed;
}

bool TakeCloseSignal() {
    if (closeSignal == 0) return false;
    closeSignal = 0;
    return true;
}

bool CloseSignalPending() {
    return closeSignal != 0;
}

DialogInProgress::DialogInProgress() {
    DrainChildPipe();
    dialogChild = 0;
    dialogParent = getpid();
    dialogInProgress = 1;
}

DialogInProgress::~DialogInProgress() {
    dialogInProgress = 0;
    dialogChild = 0;
    DrainChildPipe();
}

}  // namespace posix
