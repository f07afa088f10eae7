// Where the saver draws, as the launch options name it: one value of the
// run's launch (platform/kernel/launch.h), which the task start-up checks
// once and the display backend it starts opens.
#ifndef TOVIK_PLATFORM_BACKEND_SCREEN_TARGET_H
#define TOVIK_PLATFORM_BACKEND_SCREEN_TARGET_H

#include <optional>
#include <string>

namespace platform {

enum class ScreenKind {
    FullScreen,    // its own windows covering every display
    OwnWindow,     // an ordinary window of its own that the user can resize (--window)
    DaemonWindow,  // an X window someone else made (a daemon, its preview)
    Root,          // the root window of the default X screen
    Background,    // the desktop's background, below every window, deaf to input (--background)
};

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct ScreenTarget {
    ScreenKind kind = ScreenKind::FullScreen;
    unsigned long windowId = 0;  // for DaemonWindow
    WindowSize size;             // for OwnWindow
    std::optional<int> scale;    // --scale N; empty: chosen from the display
    // --monitor N: this monitor alone (1: the primary, or the first output),
    // the others left as they are; empty: every monitor.
    std::optional<int> monitor;
    // What named the daemon's window ("--window-id" or "XSCREENSAVER_WINDOW")
    // and the text it gave, for messages about it.
    std::string optionName;
    std::string optionText;

    // A window of an X daemon's: only an X display can draw into it.
    bool DaemonOwned() const {
        return kind == ScreenKind::DaemonWindow || kind == ScreenKind::Root;
    }
};

}  // namespace platform

#endif
