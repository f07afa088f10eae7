// Drawing into a window that someone else made, as xscreensaver and its kin
// run a saver: the daemon names its window in XSCREENSAVER_WINDOW, or the
// command line says "--window-id ID" (also "--window-id=ID") or "--root" (the
// root window of the default screen). Then the screen is that window, no
// other window is made, and ending is the daemon's business (it sends
// SIGTERM).
#ifndef TOVIK_PLATFORM_SDL_EMBED_H
#define TOVIK_PLATFORM_SDL_EMBED_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdl {

struct EmbedTarget {
    enum class Kind { None, Window, Root };
    Kind kind = Kind::None;
    unsigned long window = 0;  // for Kind::Window
    // Set when the words asked for a window but named none that can exist:
    // what went wrong, for the one line the program prints.
    std::string problem;
};

// An X window id written in decimal or as 0x-prefixed hexadecimal. X ids are
// 32-bit and never 0.
std::optional<unsigned long> ParseWindowId(std::string_view text);

// The target named by the arguments (argv[0] first, as ProgramArguments holds
// them) and the value of XSCREENSAVER_WINDOW (null when unset). An id on the
// command line wins; then the daemon's window, which is also what "--root"
// means under a daemon (its virtual root); then the real root window.
EmbedTarget FindEmbedTarget(const std::vector<std::string>& arguments, const char* daemonWindow);

// The target of this process, found once from its arguments and environment.
const EmbedTarget& TheEmbedTarget();

}  // namespace sdl

#endif
