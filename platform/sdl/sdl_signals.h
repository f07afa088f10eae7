// The desktop's requests to end the program that arrive as signals: SIGTERM
// (a screen-saver daemon, a session ending), SIGINT (Ctrl+C on the terminal
// that started it) and SIGHUP (that terminal closing). Each becomes a close
// request that the input functions hand to the window manager, so the program
// ends the way it ends when its window is closed.
#ifndef TOVIK_PLATFORM_SDL_SDL_SIGNALS_H
#define TOVIK_PLATFORM_SDL_SDL_SIGNALS_H

namespace sdl {

// Installs the handlers, once. A signal that the process was started with
// ignored (nohup, a background job) stays ignored.
void CatchCloseSignals();
// True when a close signal came since the last TakeCloseSignal; clears it.
bool TakeCloseSignal();
// True when a close signal came since the last TakeCloseSignal; keeps it.
bool CloseSignalPending();

// While one exists, a dialog that cannot be woken waits for the user (SDL's
// message box runs its own event loop): a close signal then ends the process
// as the signal's default action does, since there is no clean way out that
// does not hang.
class UninterruptibleWait {
public:
    UninterruptibleWait();
    ~UninterruptibleWait();
    UninterruptibleWait(const UninterruptibleWait&) = delete;
    UninterruptibleWait& operator=(const UninterruptibleWait&) = delete;
};

}  // namespace sdl

#endif
