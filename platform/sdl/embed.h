// Drawing into a window that someone else made, as xscreensaver and its kin
// run a saver: the daemon names its window in XSCREENSAVER_WINDOW, or the
// command line says "--window-id ID" or "--root" (the root window of the
// default screen). Then the screen is that window, no other window is made,
// and ending is the daemon's business (it sends SIGTERM).
#ifndef TOVIK_PLATFORM_SDL_EMBED_H
#define TOVIK_PLATFORM_SDL_EMBED_H

#include <string>

#include "platform/kernel/launch_options.h"

namespace sdl {

struct EmbedTarget {
    enum class Kind { None, Window, Root };
    Kind kind = Kind::None;
    unsigned long window = 0;  // for Kind::Window
    // Set when the options asked for a window but named none that can
    // exist: what went wrong, for the one line the program prints.
    std::string problem;
};

// The target that launch options name.
EmbedTarget EmbedTargetOf(const platform::LaunchOptions& options);

// The target of this process, found once from its launch options.
const EmbedTarget& TheEmbedTarget();

}  // namespace sdl

#endif
