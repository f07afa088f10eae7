#include "platform/x11/window.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/posix/watchdog.h"
#include "platform/x11/xlib.h"

namespace x11 {

namespace {

bool sawError = false;
int errorCode = 0;

int NoteError(Display*, XErrorEvent* event) {
    if (!sawError) errorCode = event->error_code;
    sawError = true;
    return 0;
}

// The X server's own name for an error, e.g. "BadWindow (invalid Window
// parameter)".
std::string ErrorText(Display* display, int code) {
    char text[256] = "";
    TheXlib().getErrorText(display, code, text, sizeof text);
    return text;
}

std::string Hex(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// The exit code of a run whose screen cannot be used.
constexpr int kScreenLost = 2;

// The connection to the X server is gone. Ends the process at once, with a
// line that says so: the default handler's exit would run the handlers that
// close the windows, and closing a window waits for an answer from a server
// that is no longer there.
[[noreturn]] int DisplayLost(Display* display) {
    const Xlib& x = TheXlib();
    const char* name =
        display != nullptr && x.displayString != nullptr ? x.displayString(display) : nullptr;
    posix::EndProcessNow(kScreenLost, std::string("tovik: the connection to the X display \"") +
                                          (name != nullptr ? name : "") + "\" was lost\n");
}

std::string ThisDisplay() {
    const char* name = std::getenv("DISPLAY");
    return std::string("the X display \"") + (name != nullptr ? name : "") + "\"";
}

}  // namespace

void EndWhenDisplayIsLost() {
    const Xlib& x = TheXlib();
    if (x.loaded) x.setIOErrorHandler(DisplayLost);
}

std::optional<WindowGeometry> DescribeWindow(std::optional<unsigned long> id, std::string& error) {
    const Xlib& x = TheXlib();
    if (!x.loaded) {
        error = "cannot load the X library (libX11.so.6)";
        return std::nullopt;
    }
    // The whole look-up waits on the server: a server that accepts the
    // connection and never answers would hold it for good.
    posix::AnswerDeadline deadline(NoAnswerFromDisplay("looking up the window to draw into"));
    Display* display = x.openDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        error = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
        return std::nullopt;
    }
    Window root = x.defaultRootWindow(display);
    Window window = id ? static_cast<Window>(*id) : root;

    sawError = false;
    errorCode = 0;
    XErrorHandler previous = x.setErrorHandler(NoteError);
    XWindowAttributes attributes{};
    Status found = x.getWindowAttributes(display, window, &attributes);
    int rootX = 0, rootY = 0;
    if (found != 0 && !sawError && window != attributes.root) {
        Window child = 0;
        x.translateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    }
    x.sync(display, False);
    x.setErrorHandler(previous);
    std::string reason = sawError ? ErrorText(display, errorCode) : std::string();
    x.closeDisplay(display);

    if (found == 0 || sawError) {
        error = "there is no X window " + Hex(window);
        if (!reason.empty()) error += " (the X server answers " + reason + ")";
        return std::nullopt;
    }
    return WindowGeometry{static_cast<unsigned long>(window), rootX, rootY, attributes.width,
                          attributes.height};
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

bool DisplayOpens() {
    const Xlib& x = TheXlib();
    if (!x.loaded) return false;
    posix::AnswerDeadline deadline(NoAnswerFromDisplay("opening the connection"));
    Display* display = x.openDisplay(nullptr);
    if (display == nullptr) return false;
    x.closeDisplay(display);
    return true;
}

std::string NoAnswerFromDisplay(std::string_view doing, int limitMs) {
    return posix::NoAnswerReason(ThisDisplay(), doing, limitMs);
}

bool MarkFullScreen(void* display, unsigned long id) {
    const Xlib& x = TheXlib();
    if (!x.loaded) return false;
    auto* connection = static_cast<Display*>(display);
    auto window = static_cast<Window>(id);
    Atom states[] = {x.internAtom(connection, "_NET_WM_STATE_FULLSCREEN", False),
                     x.internAtom(connection, "_NET_WM_STATE_ABOVE", False)};
    Atom property = x.internAtom(connection, "_NET_WM_STATE", False);
    const Atom atomType = 4;  // XA_ATOM
    x.changeProperty(connection, window, property, atomType, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(states), 2);
    x.flush(connection);
    return true;
}

}  // namespace x11
