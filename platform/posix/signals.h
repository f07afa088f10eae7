// The desktop's requests to end the program that arrive as signals: SIGTERM
// (a screen-saver daemon, a session ending), SIGINT (Ctrl+C on the terminal
// that started it) and SIGHUP (that terminal closing). Each becomes a close
// request that the input functions hand to the window manager, so the program
// ends the way it ends when its window is closed; one it cannot act on in
// time (a display server that stopped answering holds it) ends the process
// all the same (platform/posix/watchdog.h).
#ifndef TOVIK_PLATFORM_POSIX_SIGNALS_H
#define TOVIK_PLATFORM_POSIX_SIGNALS_H

namespace posix {

// Installs the handlers, once. A hangup that the process was started with
// ignored (nohup) stays ignored.
void CatchCloseSignals();
// A write to a pipe or socket whose reader has gone (stdout piped into a
// program that ended) fails with EPIPE instead of killing the process.
void IgnoreBrokenPipes();
// True when a close signal came since the last TakeCloseSignal; clears it.
bool TakeCloseSignal();
// True when a close signal came since the last TakeCloseSignal; keeps it.
bool CloseSignalPending();
// A descriptor that polls readable while a close signal is pending, for a
// wait on a display's connection to wake at once (-1 before
// CatchCloseSignals). However the program waits, the watchdog ends the
// process soon after a close signal (platform/posix/watchdog.h).
int CloseSignalFd();

// While one exists, a message box is waiting for the user in a loop of its
// own that a signal cannot wake. The box runs in child processes (SDL's X11
// box forks one, a dialog program such as zenity is one): a close signal
// then ends every child started meanwhile, a child started after it ends at
// once, the box returns as failed, and the caller sees CloseSignalPending.
// The children also end when the program does, so none outlives it (holding
// its single-copy lock, or leaving the box on the screen). Where no child runs
// the box, a close signal ends the program as the signal's default action
// does, rather than leave it hanging.
class DialogInProgress {
public:
    DialogInProgress();
    ~DialogInProgress();
    DialogInProgress(const DialogInProgress&) = delete;
    DialogInProgress& operator=(const DialogInProgress&) = delete;
};

}  // namespace posix

#endif
