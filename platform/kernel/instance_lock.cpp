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

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The lock of the whole of the target, whichever of its monitors. Each
// display by one name, however DISPLAY or WAYLAND_DISPLAY spell it: ":0"
// and ":0.0" are one screen, and two copies on it are one too many.
std::optional<std::string> WholeScreenTarget(const LaunchOptions& options) {
    const std::string display = EnvironmentValue("DISPLAY");
    switch (options.target.kind) {
        case ScreenKind::OwnWindow:
            return std::nullopt;
        case ScreenKind::Root:
            return "root-" + CanonicalXDisplay(display, XNamePart::Screen);
        case ScreenKind::DaemonWindow: {
            // A window id names one window of the whole server, whichever
            // screen DISPLAY names.
            char id[32];
            std::snprintf(id, sizeof id, "0x%lx", options.target.windowId);
            return "window-" + CanonicalXDisplay(display, XNamePart::Server) + "-" + id;
        }
        case ScreenKind::Background: {
            // A connection handed over in WAYLAND_SOCKET (a locker that runs
            // its background on a compositor of its own) is this process's
            // alone: nothing else can draw there.
            if (!EnvironmentValue("WAYLAND_SOCKET").empty()) return std::nullopt;
            const std::string wayland = EnvironmentValue("WAYLAND_DISPLAY");
            if (!wayland.empty())
                return "background-" +
                       CanonicalWaylandDisplay(wayland, std::getenv("XDG_RUNTIME_DIR"));
            return "background-" + CanonicalXDisplay(display, XNamePart::Screen);
        }
        case ScreenKind::FullScreen:
            break;
    }
    // The full screen of a Wayland session is its compositor's, whatever
    // DISPLAY its Xwayland has.
    const std::string wayland = EnvironmentValue("WAYLAND_DISPLAY");
    if (!wayland.empty())
        return "screen-" + CanonicalWaylandDisplay(wayland, std::getenv("XDG_RUNTIME_DIR"));
    return "screen-" + CanonicalXDisplay(display, XNamePart::Screen);
}

}  // namespace

std::optional<std::string> InstanceLockTarget(const LaunchOptions& options) {
    std::optional<std::string> target = WholeScreenTarget(options);
    // One monitor of a screen is a target of its own: the copies that put a
    // sprite on every monitor run beside the first one's saver.
    if (target && options.target.monitor)
        *target += "-monitor-" + std::to_string(*options.target.monitor);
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

InstanceLock TakeInstanceLock(std::string_view target) {
    if (heldFd >= 0) return InstanceLock::Taken;
    if (!PrivateLockFolder(InstanceLockFolder())) return InstanceLock::Unavailable;
    // A file someone else owns is not our lock: holding it, they could keep
    // every copy of ours believing another copy runs.
    const int fd = OpenLockFile(InstanceLockPath(target));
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
    return error == EWOULDBLOCK ? InstanceLock::HeldElsewhere : InstanceLock::Unavailable;
}

void ReleaseInstanceLock() {
    if (heldFd < 0) return;
    ::close(heldFd);
    heldFd = -1;
}

}  // namespace platform
