// The single-copy lock: tells a starting copy of Tovik whether another copy
// already runs for the same user, which the program sees as a non-null
// previous-instance handle.
#ifndef TOVIK_PLATFORM_KERNEL_INSTANCE_LOCK_H
#define TOVIK_PLATFORM_KERNEL_INSTANCE_LOCK_H

#include <string>

namespace platform {

enum class InstanceLock {
    Taken,          // this process now holds the lock: no other copy runs
    HeldElsewhere,  // another process holds it
    Unavailable,    // the lock file could not be opened or locked at all
};

// The lock file: "$XDG_RUNTIME_DIR/tovik.lock" when that names a folder we
// may write in, otherwise "/tmp/tovik-<uid>.lock".
std::string InstanceLockPath();

// Tries once, without waiting. A lock taken is held until the process ends
// (the kernel releases it however the process dies) or ReleaseInstanceLock;
// trying again while holding it answers Taken.
InstanceLock TakeInstanceLock();
void ReleaseInstanceLock();

}  // namespace platform

#endif
