#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include "platform/sdl/embed.h"

namespace sdl {

namespace {

struct VideoState {
    bool tried = false;
    bool started = false;
    std::string error;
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
    // A foreign window can only be an X window.
    if (TheEmbedTarget().kind != EmbedTarget::Kind::None) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

}  // namespace

bool EnsureVideo() {
    VideoState& state = State();
    if (state.tried) return state.started;
    state.tried = true;
    SetHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.error = std::string("cannot start the display: ") + SDL_GetError();
        return false;
    }
    state.started = true;
    return true;
}

bool VideoStarted() { return State().started; }

const std::string& VideoError() { return State().error; }

}  // namespace sdl
