#include "platform/sdl/video.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/posix/watchdog.h"
#include "platform/x11/display.h"
#include "platform/x11/error_handlers.h"

namespace sdl {

namespace {

struct VideoState {
    bool tried = false;
    bool started = false;
    std::string error;
    void (*release)() = nullptr;
    platform::DisplayNames displays;
    bool xOnly = false;
};

VideoState& State() {
    static VideoState state;
    return state;
}

// Hints must be set before SDL starts. A variable of the same name in the
// environment still wins, so a user can override any of them.
void SetHints() {
    // The program catches SIGTERM, SIGINT and SIGHUP itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A screen saver must not switch off the desktop's own screen blanking
    // and power saving while it runs, nor have its window minimised when a
    // dialog or another display takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Leaves the compositor running: unredirecting a full-screen window makes
    // some desktops flicker and gains nothing at the saver's frame rates.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The picture is the surface pixel for pixel, and a present never waits
    // for the display's refresh: the program paces itself.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Window surfaces (the software renderer's, the black windows') are the
    // display server's shared memory, not an OpenGL texture that may itself
    // be drawn on the processor.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A tap arrives as a finger event only, not a second time as a click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Closing one of the blank windows on another display is a close request
    // of its own, not an extra quit event as well.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
}

void StopVideo() {
    VideoState& state = State();
    if (!state.started) return;
    if (state.release != nullptr) state.release();
    state.started = false;
    // Closing the connection waits for the server's last answers.
    std::optional<posix::AnswerDeadline> deadline;
    if (VideoOnX())
        deadline.emplace(x11::NoAnswerFromDisplay(state.displays.x, "closing the connection",
                                                  posix::kRunningAnswerLimitMs),
                         posix::kRunningAnswerLimitMs);
    SDL_Quit();
}

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The video driver for the desktop the program runs on, or null when there
// is none. Left to itself SDL would fall back to a driver that shows nothing
// (offscreen) and report success. A driver the user names in SDL_VIDEODRIVER
// is taken as it is.
const char* DesktopDriver() {
    if (Set("SDL_VIDEODRIVER")) return std::getenv("SDL_VIDEODRIVER");
    const VideoState& state = State();
    if (!state.displays.x.empty()) return "x11";
    // A foreign window can only be an X window.
    if (state.xOnly) return nullptr;
    if (!state.displays.wayland.empty()) return "wayland";
    return nullptr;
}

}  // namespace

void SetVideoDisplays(const platform::DisplayNames& displays, bool xOnly) {
    State().displays = displays;
    State().xOnly = xOnly;
}

bool EnsureVideo() {
    VideoState& state = State();
    if (state.tried) return state.started;
    state.tried = true;
    const char* driver = DesktopDriver();
    if (driver == nullptr) {
        state.error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    SetHints();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    // Before SDL connects: the server may go away while it does. And SDL
    // puts back, as its video stops, the error handler it found at its
    // start: ours, so that errors about the windows it has destroyed stay
    // ignored to the end of the process.
    if (std::string_view(driver) == "x11") {
        x11::EndWhenDisplayIsLost();
        x11::HandleWindowErrors();
    }
    // SDL's connection to the display waits, with no bound of its own, for
    // a server that accepts it and never answers.
    std::optional<posix::AnswerDeadline> deadline;
    if (std::string_view(driver) == "x11")
        deadline.emplace(x11::NoAnswerFromDisplay(state.displays.x, "opening the connection"));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (std::string_view(driver) == "x11" && !state.displays.x.empty()) {
            state.error =
                "cannot open " + x11::DisplayInWords(state.displays.x) + ": " + SDL_GetError();
        } else {
            state.error = std::string("cannot start the display: ") + SDL_GetError();
        }
        return false;
    }
    state.started = true;
    std::atexit(StopVideo);
    return true;
}

void BeforeVideoStops(void (*release)()) {
    State().release = release;
}

bool VideoStarted() {
    return State().started;
}

bool VideoOnX() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string_view(driver) == "x11";
}

const std::string& VideoError() {
    return State().error;
}

std::string Failure(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace sdl
