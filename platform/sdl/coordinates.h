// Coordinates: where the surface lies on the desktop, to put pointer
// positions from the desktop's coordinates into surface pixels. The screen
// windows' own position members (ScreenWindows::ToSurface...) are defined
// with these, in coordinates.cpp.
#ifndef TOVIK_PLATFORM_SDL_COORDINATES_H
#define TOVIK_PLATFORM_SDL_COORDINATES_H

#include <windows.h>

namespace sdl {

// The area the surface covers: origin and size in desktop coordinates, and
// its size in pixels (more than the coordinates count on a high-density
// display).
struct DesktopFrame {
    int x = 0, y = 0, width = 0, height = 0;
    int pixelWidth = 0, pixelHeight = 0;
};

// The primary display's size in pixels, for the surface before any window
// exists. Needs the video started.
bool PrimaryDisplayPixels(int& width, int& height);

}  // namespace sdl

#endif
