/*
 * Looks up one window over a connection opened for the purpose and closed before returning. Xlib
 * hands protocol errors to one process-wide handler, so DescribeWindow installs NoteError for the
 * length of its requests, then puts the previous handler back. NoteError leaves the first error in
 * variables that all calls share, so look-ups have to run one at a time.
 */
#include "platform/x11/window.h"

#include <X11/Xlib.h>

#include <cstdio>

#include "platform/posix/watchdog.h"
#include "platform/x11/display.h"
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

}  // namespace

std::optional<WindowGeometry> DescribeWindow(const std::string& name,
                                             std::optional<unsigned long> id, std::string& error) {
    const Xlib& x = TheXlib();
    if (!x.loaded) {
        error = "cannot load the X library (libX11.so.6)";
        return std::nullopt;
    }
    // The whole look-up waits on the server: a server that accepts the
    // connection and never answers would hold it for good.
    posix::AnswerDeadline deadline(NoAnswerFromDisplay(name, "looking up the window to draw into"));
    Display* display = x.openDisplay(name.c_str());
    if (display == nullptr) {
        error = "cannot open " + DisplayInWords(name);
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
    // The root's own origin is 0,0 already; for another window, its corner 0,0 is translated into
    // root coordinates.
    if (found != 0 && !sawError && window != attributes.root) {
        Window child = 0;
        x.translateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    }
    // Makes the server answer everything sent so far while NoteError is still installed; an error
    // arriving after the restore would reach the previous handler.
    x.sync(display, False);
    x.setErrorHandler(previous);
    // The text is fetched while the connection it needs is still open.
    std::string reason = sawError ? ErrorText(display, errorCode) : std::string();
    x.closeDisplay(display);

    // sawError also catches a window destroyed between the two requests, when found is already
    // nonzero.
    if (found == 0 || sawError) {
        error = "there is no X window " + Hex(window);
        if (!reason.empty()) error += " (the X server answers " + reason + ")";
        return std::nullopt;
    }
    return WindowGeometry{static_cast<unsigned long>(window), rootX, rootY, attributes.width,
                          attributes.height};
}

}  // namespace x11
