// Folder locks on POSIX: flock on the folder's own descriptor.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/kernel/host_locks.h"

namespace platform::host {

int TryLockFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<FileStatus> LockedFolder(int lock) {
    return StatusOf(lock);
}

void UnlockFolder(int lock) {
    if (lock >= 0) ::close(lock);
}

}  // namespace platform::host
