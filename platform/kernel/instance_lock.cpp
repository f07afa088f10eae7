// The single-copy lock is an flock on a file of the user's own. The kernel
// drops an flock when the last descriptor of it closes, so a copy that
// crashes or is killed never leaves a stale lock behind, and of two copies
// that start at the same instant exactly one gets it.
#include "platform/kernel/instance_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/lock_files.h"
#include "platform/kernel/screen_names.h"

namespace platform {

namespace {

int heldFd = -1;  // kept open for the life of the process while the lock is ours

bool UsableFolder(const char* path) {
    if (path == nullptr || path[0] != '/') return false;
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) && ::access(path, W_OK | X_OK) == 0;
}

// The lock of the whole of the target, whichever of its monitors. Each
// display by one name, however DISPLAY or WAYLAND_DISPLAY spell it: ":0"
// and ":0.0" are one screen, and two copies on it are one too many. The
// display is the one the launch's backend draws on.
std::optional<std::string> WholeScreenTarget(const Launch& launch, const char* runtimeFolder) {
    const std::string& display = launch.displays.x;
    const bool wayland = launch.backend == BackendChoice::Wayland;
    switch (launch.options.target.kind) {
        case ScreenKind::OwnWindow:
            return std::nullopt;
        case ScreenKind::Root:
            return "root-" + CanonicalXDisplay(display, XNamePart::Screen);
        case ScreenKind::DaemonWindow: {
            // A window id names one window of the whole server, whichever
            // screen DISPLAY names.
            char id[32];
            std::snprintf(id, sizeof id, "0x%lx", launch.options.target.windowId);
            return "window-" + CanonicalXDisplay(display, XNamePart::Server) + "-" + id;
        }
        case ScreenKind::Background:
            // A connection handed over in WAYLAND_SOCKET (a locker that runs
            // its background on a compositor of its own) is this process's
            // alone: nothing else can draw there.
            if (wayland && launch.displays.handedOver) return std::nullopt;
            if (wayland)
                return "background-" + CanonicalWaylandDisplay(launch.display, runtimeFolder);
            return "background-" + CanonicalXDisplay(display, XNamePart::Screen);
        case ScreenKind::FullScreen:
            break;
    }
    // The full screen of a Wayland session is its compositor's, whatever
    // DISPLAY its Xwayland has.
    if (wayland) return "screen-" + CanonicalWaylandDisplay(launch.display, runtimeFolder);
    return "screen-" + CanonicalXDisplay(display, XNamePart::Screen);
}

}  // namespace

std::optional<std::string> InstanceLockTarget(const Launch& launch,
                                              const std::optional<std::string>& runtimeFolder) {
    std::optional<std::string> target =
        WholeScreenTarget(launch, runtimeFolder ? runtimeFolder->c_str() : nullptr);
    // One monitor of a screen is a target of its own: the copies that put a
    // sprite on every monitor run beside the first one's saver.
    const std::optional<int>& monitor = launch.options.target.monitor;
    if (target && monitor) *target += "-monitor-" + std::to_string(*monitor);
    return target;
}

std::string InstanceLockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (UsableFolder(runtime)) return std::string(runtime) + "/tovik";
    return "/tmp/tovik-" + std::to_string(::getuid());
}

std::string InstanceLockPath(std::string_view target) {
    constexpr size_t kLongestName = 200;
    std::string name;
    for (char c : target.substr(0, kLongestName)) {
        bool plain =
            std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return InstanceLockFolder() + "/" + name + ".lock";
}

InstanceLock TakeInstanceLock(std::string_view target, std::string& problem) {
    if (heldFd >= 0) return InstanceLock::Taken;
    if (!PrivateLockFolder(InstanceLockFolder(), &problem)) return InstanceLock::Unavailable;
    // A file someone else owns is not our lock: holding it, they could keep
    // every copy of ours believing another copy runs.
    const std::string path = InstanceLockPath(target);
    const int fd = OpenLockFile(path, &problem);
    if (fd < 0) return InstanceLock::Unavailable;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        heldFd = fd;
        return InstanceLock::Taken;
    }
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return InstanceLock::HeldElsewhere;
    problem = "cannot lock the lock file " + path + ": " + std::strerror(error);
    return InstanceLock::Unavailable;
}

void ReleaseInstanceLock() {
    if (heldFd < 0) return;
    ::close(heldFd);
    heldFd = -1;
}

}  // namespace platform
