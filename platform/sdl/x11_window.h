// Looks up an X window that the program is to draw into: that it exists, how
// big it is and where it lies on the screen. Runs on its own connection with
// its own error handler, so that a wrong id ends in a message rather than in
// Xlib's default handler ending the process.
#ifndef TOVIK_PLATFORM_SDL_X11_WINDOW_H
#define TOVIK_PLATFORM_SDL_X11_WINDOW_H

#include <SDL.h>

#include <optional>
#include <string>

namespace sdl {

struct X11Window {
    unsigned long id = 0;
    int rootX = 0;  // the window's origin in root-window coordinates
    int rootY = 0;
    int width = 0;
    int height = 0;
};

// The window `id`, or the root window of the default screen when id is
// empty. Nothing, and the reason in `error`, when there is no X display or no
// such window.
std::optional<X11Window> DescribeX11Window(std::optional<unsigned long> id, std::string& error);

// Asks the window manager to show a window, not mapped yet, full screen above
// everything (_NET_WM_STATE_FULLSCREEN), on the window's own connection.
// SDL's own full-screen mode does the same but, on leaving it, waits up to
// 100 ms for a window manager to answer: the saver's exit would lag by that.
bool MarkX11FullScreen(SDL_Window* window);

}  // namespace sdl

#endif
