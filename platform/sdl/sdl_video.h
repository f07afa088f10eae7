// SDL's video, started on first need (the screen's size, the pointer, the
// first window) with the settings a screen saver needs.
#ifndef TOVIK_PLATFORM_SDL_SDL_VIDEO_H
#define TOVIK_PLATFORM_SDL_SDL_VIDEO_H

#include <string>

namespace sdl {

// Starts the video once; later calls give the first call's result. False when
// there is no display, with the reason in VideoError.
bool EnsureVideo();
// True once EnsureVideo succeeded; never starts anything.
bool VideoStarted();
const std::string& VideoError();

}  // namespace sdl

#endif
