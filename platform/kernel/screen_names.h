// One name per screen, however the environment spells it: the single-copy
// lock of a display must be the same lock whichever of its spellings a
// copy was started with.
#ifndef TOVIK_PLATFORM_KERNEL_SCREEN_NAMES_H
#define TOVIK_PLATFORM_KERNEL_SCREEN_NAMES_H

#include <string>
#include <string_view>

namespace platform {

enum class XNamePart {
    Server,  // the X server alone: what a window id belongs to
    Screen,  // the server and the screen number: what a full screen covers
};

// An X display name ([protocol/][host]:display[.screen]) in one spelling:
// "[host]:display", with ".screen" after it for part Screen when the screen
// is not 0. The local socket is named by an empty host, whether the name
// said nothing, "unix" or "unix/"; ":90", ":90.0", "unix:90" and "unix/:90"
// are all ":90". A host name is kept (in lower case, without a "tcp/" or
// "inet/" before it): "localhost:90" reaches port 6090 over TCP, which is
// the local server only if it listens there, and under "ssh -X" is another
// machine's display. A name that is none of these is kept as it stands.
std::string CanonicalXDisplay(std::string_view display, XNamePart part);

// A Wayland display name: a socket in the runtime folder is named by its
// file name, whether WAYLAND_DISPLAY gives that name ("wayland-1") or the
// socket's whole path ("$XDG_RUNTIME_DIR/wayland-1"); a socket elsewhere by
// its path, in its shortest spelling.
std::string CanonicalWaylandDisplay(std::string_view display, const char* runtimeFolder);

}  // namespace platform

#endif
