// SDL's video, started on first need (the screen's size, the pointer, the
// first window) with the settings a screen saver needs.
#ifndef TOVIK_PLATFORM_SDL_VIDEO_H
#define TOVIK_PLATFORM_SDL_VIDEO_H

#include <string>

#include "platform/kernel/launch.h"

namespace sdl {

// Settles, before the video starts, the displays it may start on: the X
// display when one is named, else a Wayland display through SDL's own
// driver (--backend x11 on a session without Xwayland), unless `xOnly`
// (the window to draw into is an X daemon's). The backend does it as it is
// made for its launch.
void SetVideoDisplays(const platform::DisplayNames& displays, bool xOnly);

// Starts the video once; later calls give the first call's result. False when
// there is no display, with the reason in VideoError.
bool EnsureVideo();
// True once EnsureVideo succeeded; never starts anything.
bool VideoStarted();
// Whether SDL's video runs on an X display (its x11 driver).
bool VideoOnX();
const std::string& VideoError();

// "what: " and SDL's last error, as one line for the user.
std::string Failure(const char* what);

// Called at the process's exit before SDL stops, to let go of what was made
// with it. SDL stops at exit so that what it holds in the system's libraries
// (its D-Bus connection) is given back too.
void BeforeVideoStops(void (*release)());

}  // namespace sdl

#endif
