// The single-copy lock: tells a starting copy of Tovik whether another copy
// already runs for the same user on the same target, which the program sees
// as a non-null previous-instance handle. Each target is a lock of its own:
// one full-screen saver (or setup) per display, one saver per daemon's
// window (XScreenSaver starts one per X screen), one background per display,
// beside which a saver may run (a background under a lock screen's saver),
// while an ordinary window of the user's (--window) keeps nothing else from
// running.
#ifndef TOVIK_PLATFORM_KERNEL_INSTANCE_LOCK_H
#define TOVIK_PLATFORM_KERNEL_INSTANCE_LOCK_H

#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/launch.h"

namespace platform {

enum class InstanceLock {
    Taken,          // this process now holds the lock: no other copy runs
    HeldElsewhere,  // another process holds it
    Unavailable,    // the lock file could not be opened or locked at all
};

// The target a launch occupies, as a name ("screen-:0", "root-:0.1",
// "window-:0-0x1a00003", "screen-wayland-1"...) that tells the display its
// backend draws on, in one spelling per display (screen_names.h; a Wayland
// display's socket is looked for in `runtimeFolder`, XDG_RUNTIME_DIR);
// nothing for an ordinary window of its own, which takes no lock, nor for a
// background on a connection handed over to this process alone.
std::optional<std::string> InstanceLockTarget(const Launch& launch,
                                              const std::optional<std::string>& runtimeFolder);

// The folder of the lock files, private to the user: "$XDG_RUNTIME_DIR/tovik"
// when XDG_RUNTIME_DIR names a folder we may write in, otherwise
// "/tmp/tovik-<uid>".
std::string InstanceLockFolder();
// The lock file of a target: in that folder, named for the target with
// every character but letters, digits, ".", "-" and "_" written as "_".
std::string InstanceLockPath(std::string_view target);

// Tries once, without waiting. A lock taken is held until the process ends
// (the kernel releases it however the process dies) or ReleaseInstanceLock;
// trying again while holding it answers Taken. A lock folder that is not the
// user's own and private leaves the lock Unavailable; so does a lock file
// that cannot be opened or locked. Unavailable: `problem` says why, naming
// the folder or the file.
InstanceLock TakeInstanceLock(std::string_view target, std::string& problem);
void ReleaseInstanceLock();

}  // namespace platform

#endif
