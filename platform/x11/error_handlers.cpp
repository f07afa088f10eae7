#include "platform/x11/error_handlers.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/watchdog.h"
#include "platform/x11/xlib.h"

namespace x11 {

namespace {

// The connection to the X server is gone. Ends the process at once, with a
// line that says so: the default handler's exit would run the handlers that
// close the windows, and closing a window waits for an answer from a server
// that is no longer there.
[[noreturn]] int DisplayLost(Display* display) {
    const Xlib& x = TheXlib();
    const char* name =
        display != nullptr && x.displayString != nullptr ? x.displayString(display) : nullptr;
    posix::EndForUnusableScreen(std::string("the connection to the X display \"") +
                                (name != nullptr ? name : "") + "\" was lost");
}

}  // namespace

void EndWhenDisplayIsLost() {
    const Xlib& x = TheXlib();
    if (x.loaded) x.setIOErrorHandler(DisplayLost);
}

namespace {

unsigned long watched = 0;
bool watchedLost = false;
// Windows of the program's own that it has destroyed: SDL may still make a
// request on one (a wake-up event sent as the video stops), which Xlib's
// default handler would answer by ending the process with exit code 1.
std::vector<unsigned long> goneWindows;
XErrorHandler beforeOurs = nullptr;

// Resources drawn into a window, with the window: the server frees them
// with it.
std::vector<std::pair<unsigned long, unsigned long>> drawnThrough;

int NoteWindowErrors(Display* display, XErrorEvent* event) {
    bool aboutWindow = event->error_code == BadWindow || event->error_code == BadDrawable;
    unsigned long window = event->resourceid;
    auto through = std::find_if(drawnThrough.begin(), drawnThrough.end(),
                                [&](const auto& entry) { return entry.first == window; });
    if (through != drawnThrough.end()) {
        aboutWindow = true;
        window = through->second;
    }
    if (aboutWindow && watched != 0 && window == watched) {
        watchedLost = true;
        return 0;
    }
    if (aboutWindow &&
        std::find(goneWindows.begin(), goneWindows.end(), window) != goneWindows.end())
        return 0;
    return beforeOurs != nullptr ? beforeOurs(display, event) : 0;
}

}  // namespace

void HandleWindowErrors() {
    const Xlib& x = TheXlib();
    if (!x.loaded) return;
    XErrorHandler previous = x.setErrorHandler(NoteWindowErrors);
    if (previous != NoteWindowErrors) beforeOurs = previous;
}

void WatchForLostWindow(unsigned long id) {
    const Xlib& x = TheXlib();
    if (!x.loaded) return;
    watched = id;
    watchedLost = false;
    HandleWindowErrors();
}

void NoteWindowGone(unsigned long id) {
    if (!TheXlib().loaded) return;
    goneWindows.push_back(id);
    HandleWindowErrors();
}

void NoteDrawnThrough(unsigned long resource, unsigned long window) {
    if (!TheXlib().loaded) return;
    drawnThrough.emplace_back(resource, window);
    HandleWindowErrors();
}

void ForgetDrawnThrough(unsigned long resource) {
    std::erase_if(drawnThrough, [&](const auto& entry) { return entry.first == resource; });
}

bool WatchedWindowLost() {
    return watchedLost;
}

void ProbeWatchedWindow(void* display) {
    const Xlib& x = TheXlib();
    if (!x.loaded || watched == 0 || watchedLost || display == nullptr) return;
    XWindowAttributes attributes{};
    // An error about the window reaches NoteWindowErrors, which notes it.
    x.getWindowAttributes(static_cast<Display*>(display), static_cast<Window>(watched),
                          &attributes);
}

}  // namespace x11
