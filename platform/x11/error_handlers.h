// The process's X error handlers on SDL's connection: errors about a
// daemon's window that went away, about the program's own destroyed windows
// and about what was drawn through them are noted or ignored, and every
// other error goes where it went before; a connection that breaks ends the
// process with a line. Xlib's default handlers would end the process.
#ifndef TOVIK_PLATFORM_X11_ERROR_HANDLERS_H
#define TOVIK_PLATFORM_X11_ERROR_HANDLERS_H

namespace x11 {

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
