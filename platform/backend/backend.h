// The one narrow interface between the platform's kernel, user and graphics
// parts and whatever really shows the screen: the headless backend (memory
// only, virtual clock, scripted input; platform/headless), or a display
// backend: X11 through SDL (platform/sdl) or Wayland on shared-memory
// buffers (platform/wayland). The tests, the tools and the recorder link the
// headless one; the program links both display backends, and
// platform/display chooses one at the start (backend_choice.h). Each defines
// its backend; TheBackend() is the one that runs.
#ifndef TOVIK_PLATFORM_BACKEND_BACKEND_H
#define TOVIK_PLATFORM_BACKEND_BACKEND_H

#include <windows.h>

#include <functional>
#include <string>

#include "platform/backend/screen_target.h"
#include "platform/backend/surface.h"
#include "platform/kernel/launch.h"

namespace platform {

enum class InputKind {
    Key,         // a key went down; key holds the virtual-key code
    SysKey,      // a key went down while Alt was held
    LeftButton,  // a button went down; x, y hold the pointer position
    MiddleButton,
    RightButton,
    Motion,         // the pointer moved to x, y
    Activate,       // the program gained the focus
    Deactivate,     // the program lost the focus
    CloseRequest,   // the desktop asked the program to close (window manager, signal)
    Expose,         // the display lost what it showed and needs it again
    DisplayChange,  // the screen took a new size (the surface has it already)
};

struct InputEvent {
    InputKind kind = InputKind::Key;
    int x = 0;
    int y = 0;
    int key = 0;
    DWORD time = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Absolute host path of the running program, with the host's "/".
    virtual std::string ModulePath() = 0;

    // What keeps the launch's target from being drawn into (a daemon's
    // window that does not exist), as one line naming it; empty when nothing
    // does or when the screen is the backend's own. The task start-up asks
    // once, before the program starts.
    virtual std::string ScreenTargetProblem() { return {}; }

    // Opens the screen that the launch's target names for the first
    // top-level window and sizes the surface. False when it cannot, with
    // the reason, as the user reads it, in `reason`.
    virtual bool OpenScreen(std::string& reason) = 0;
    // Closes the screen when the last top-level window goes away.
    virtual void CloseScreen() = 0;
    virtual bool ScreenOpen() const = 0;
    // The screen surface. Its size is the screen size, also while closed.
    virtual Surface& Screen() = 0;

    // Called at the start of every message pump: at each GetMessage
    // (peeking false), and at a PeekMessage that follows a GetMessage or a
    // PeekMessage that found the queue empty (peeking true). A display shows
    // what changed; the headless backend runs its scripted per-pump actions.
    virtual void PumpStarted(bool peeking) = 0;
    // Takes one pending input event without waiting.
    virtual bool PollInput(InputEvent& event) = 0;
    // Waits until an input event arrives. False when nothing can ever
    // arrive, so that a caller never hangs forever.
    virtual bool WaitInput(InputEvent& event) = 0;

    virtual POINT CursorPos() = 0;
    virtual void SetCursorVisible(bool visible) = 0;

    // Milliseconds since some start, wrapping at 2^32.
    virtual DWORD Ticks() = 0;
    virtual void Sleep(DWORD milliseconds) = 0;
    // Sleeps until input may have arrived or `milliseconds` have passed,
    // whichever comes first, in one wait where the display allows. A
    // display shows what falls due meanwhile, as during Sleep. True when
    // input may be waiting for PollInput.
    virtual bool SleepUntilInput(DWORD milliseconds) = 0;

    // Asks the user; returns IDYES, IDNO, IDCANCEL or IDOK.
    virtual int MessageBox(const char* text, const char* caption, UINT type) = 0;

    // The run's exit code, given the program's: a backend that ran copies
    // of the program on other monitors may tell another (a copy's failure).
    virtual int ExitCode(int programResult) { return programResult; }
};

// Makes the backend that `launch` chose, for that launch, which it keeps
// referring to (the task start-up's, kept for the life of the process).
// The display executable's TheBackend() is that one from then on, and is
// asked for by nothing before; the headless backend keeps nothing of it.
void StartBackend(const Launch& launch);
Backend& TheBackend();

// The screen's size where no display tells one (yet).
constexpr int kFallbackScreenWidth = 640;
constexpr int kFallbackScreenHeight = 480;

// Observers of the real display, for tests and measurements: a backend that
// shows frames calls FramePresented after each frame reached the display.
// The one test hook in the shipped saver, and an inert one: nothing in it
// sets an observer; tovik-observed (tools/observe) does.
void OnFramePresented(std::function<void()> observer);
void FramePresented();

}  // namespace platform

#endif
