#include "platform/sdl/sdl_signals.h"

#include <csignal>

namespace sdl {

namespace {

// The handler does nothing but set this flag: the only thing a signal
// handler may safely do. The input functions look at it on every poll, and
// the waiting ones wake often enough to notice it.
volatile std::sig_atomic_t closeSignal = 0;
volatile std::sig_atomic_t uninterruptible = 0;

void OnCloseSignal(int signal) {
    closeSignal = 1;
    if (uninterruptible != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

void Catch(int signal) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls elsewhere in the platform (file reads and
    // writes) restart, so a signal never shows up there as a failure.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchCloseSignals() {
    static const bool installed = [] {
        Catch(SIGTERM);
        Catch(SIGINT);
        Catch(SIGHUP);
        return true;
    }();
    (void)installed;
}

bool TakeCloseSignal() {
    if (closeSignal == 0) return false;
    closeSignal = 0;
    return true;
}

bool CloseSignalPending() { return closeSignal != 0; }

UninterruptibleWait::UninterruptibleWait() { uninterruptible = 1; }

UninterruptibleWait::~UninterruptibleWait() { uninterruptible = 0; }

}  // namespace sdl
