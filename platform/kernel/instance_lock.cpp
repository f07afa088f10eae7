// The single-copy lock is an flock on a file of the user's own. The kernel
// drops an flock when the last descriptor of it closes, so a copy that
// crashes or is killed never leaves a stale lock behind, and of two copies
// that start at the same instant exactly one gets it.
#include "platform/kernel/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

int heldFd = -1;  // kept open for the life of the process while the lock is ours

bool UsableFolder(const char* path) {
    if (path == nullptr || path[0] != '/') return false;
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) && ::access(path, W_OK | X_OK) == 0;
}

}  // namespace

std::string InstanceLockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (UsableFolder(runtime)) return std::string(runtime) + "/tovik.lock";
    return "/tmp/tovik-" + std::to_string(::getuid()) + ".lock";
}

InstanceLock TakeInstanceLock() {
    if (heldFd >= 0) return InstanceLock::Taken;
    std::string path = InstanceLockPath();
    // O_NOFOLLOW: in a shared /tmp, a link planted under our name must not
    // make us create or lock some other file. O_CLOEXEC: programs we start
    // must not keep our lock alive after we end.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return InstanceLock::Unavailable;
    // A file someone else owns is not our lock: holding it, they could keep
    // every copy of ours believing another copy runs.
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid() || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return InstanceLock::Unavailable;
    }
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
