// Looks up an X window that the program is to draw into: that it exists, how
// big it is and where it lies on the screen. Runs on its own connection with
// its own error handler, so that a wrong id ends in a message rather than in
// Xlib's default handler ending the process. Xlib is loaded at run time, as
// SDL loads it: the program needs it only when it is embedded or full screen
// on X, and the executable then needs no link to it of its own.
#ifndef TOVIK_PLATFORM_X11_WINDOW_H
#define TOVIK_PLATFORM_X11_WINDOW_H

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/watchdog.h"

namespace x11 {

struct WindowGeometry {
    unsigned long id = 0;
    int rootX = 0;  // the window's origin in root-window coordinates
    int rootY = 0;
    int width = 0;
    int height = 0;
};

// The window `id`, or the root window of the default screen when id is
// empty. Nothing, and the reason in `error`, when there is no X display or no
// such window.
std::optional<WindowGeometry> DescribeWindow(std::optional<unsigned long> id, std::string& error);

// Whether the X display that DISPLAY names accepts a connection.
bool DisplayOpens();

// The reason given when the X display of DISPLAY did not answer within
// `limitMs` while the program was `doing` something ("opening the
// connection"), for an AnswerDeadline (platform/posix/watchdog.h) around
// calls that wait on it.
std::string NoAnswerFromDisplay(std::string_view doing, int limitMs = posix::kServerAnswerLimitMs);

// Asks the window manager to show a window, not mapped yet, full screen above
// everything (_NET_WM_STATE_FULLSCREEN), on the window's own connection
// (`display`, an Xlib Display*). False when Xlib cannot be loaded.
bool MarkFullScreen(void* display, unsigned long id);

// Watches for the window `id`, drawn into by the program over SDL's own
// connection, going away under it (its maker destroyed it, as a settings
// dialog does with its preview when it closes). Xlib would end the process
// at the first request on the gone window; the errors about it are noted
// instead, and every other error goes where it went before. Call once the
// display is open.
void WatchForLostWindow(unsigned long id);
// Puts the handler of the errors about the watched window and the gone
// windows in place (once is enough; again is harmless). Every other error
// goes where it went before.
void HandleWindowErrors();
// The program's own window `id` is destroyed: errors that SDL's later
// requests on it raise are ignored rather than end the process.
void NoteWindowGone(unsigned long id);
// Errors about `resource` (a picture drawn into the window `window`) are
// errors about that window from now on, until ForgetDrawnThrough.
void NoteDrawnThrough(unsigned long resource, unsigned long window);
void ForgetDrawnThrough(unsigned long resource);
// Whether the watched window is gone (an error named it).
bool WatchedWindowLost();
// Asks the X server over `display` (an Xlib Display*, the one drawing into
// the watched window) whether the window is still there, with one round
// trip; WatchedWindowLost tells the answer. A program that draws nothing
// makes no other request that would find the window gone.
void ProbeWatchedWindow(void* display);
// From now on, a connection to an X server that breaks (the server ended or
// was killed) ends the process at once with exit code 2 and a line on
// standard error naming the display, instead of Xlib's exit, whose clean-up
// waits for the lost server.
void EndWhenDisplayIsLost();

}  // namespace x11

#endif
