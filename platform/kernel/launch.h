// The launch of a run, settled once at its start from the command line and
// the environment: where it draws, through which display backend, on which
// display, under which single-copy lock, with which sequence and folders.
// The task start-up makes it and hands it to the backend it chose; below
// that, nothing reads DISPLAY, WAYLAND_DISPLAY or WAYLAND_SOCKET again, so
// every part of the run agrees on one display.
#ifndef TOVIK_PLATFORM_KERNEL_LAUNCH_H
#define TOVIK_PLATFORM_KERNEL_LAUNCH_H

#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend_choice.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/launch_options.h"

namespace platform {

// What a launch reads of the environment, each variable as it is set
// (empty, or nothing, when unset).
struct LaunchEnvironment {
    std::string display;                       // DISPLAY
    std::string waylandDisplay;                // WAYLAND_DISPLAY
    bool waylandSocket = false;                // WAYLAND_SOCKET is set: a connection handed over
    std::optional<std::string> daemonWindow;   // XSCREENSAVER_WINDOW
    std::optional<std::string> runtimeFolder;  // XDG_RUNTIME_DIR
};

// This process's environment, read once.
LaunchEnvironment ProcessEnvironment();

// The displays a run may reach, as the environment named them.
struct DisplayNames {
    std::string x;        // the X display (DISPLAY); empty: none named
    std::string wayland;  // the Wayland display (WAYLAND_DISPLAY); empty: none named
    // A connection to a compositor was handed over in WAYLAND_SOCKET (a
    // locker's compositor of its own): libwayland takes it before any name,
    // and it is this process's alone.
    bool handedOver = false;
};

struct Launch {
    // The options (their first problem, the program's tail); eachMonitor
    // is settled from the user's settings once the folders are in force.
    LaunchOptions options;
    BackendChoice backend = BackendChoice::X11;  // the display backend that draws the run
    DisplayNames displays;
    // The display the chosen backend draws on, as a user reads it: the X
    // display for X11, the Wayland display for Wayland ("wayland-0",
    // libwayland's own default, when none is named).
    std::string display;
    // The name of the run's single-copy lock (instance_lock.h); nothing for
    // a run that takes none.
    std::optional<std::string> lockName;
    // The program's folders, once the start-up found them.
    std::optional<FolderLayers> layers;
};

// The launch of the arguments (argv[0] first) in `environment`. When the
// options have a problem, the launch says it in options.problem and is not
// to be run.
Launch SettleLaunch(const std::vector<std::string>& arguments,
                    const LaunchEnvironment& environment);

// The Wayland display of a launch's displays, as libwayland connects to it:
// the one named, or libwayland's default.
std::string WaylandDisplayName(const DisplayNames& displays);

}  // namespace platform

#endif
