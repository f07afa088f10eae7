/*
 * Makes or checks a lock folder and opens a lock file, without locking anything itself. Both
 * functions tell failure by their result and put the reason into `problem` when one is given. The
 * descriptor from OpenLockFile is the caller's to keep open and to close.
 */
#include "platform/kernel/lock_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

void Say(std::string* problem, const std::string& text) {
    if (problem != nullptr) *problem = text;
}

std::string Failed(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

}  // namespace

bool PrivateLockFolder(const std::string& path, std::string* problem) {
    // A folder already there is fine, but EEXIST also comes for a file or a link, hence the checks
    // that follow.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        Say(problem, Failed("cannot make the lock folder " + path, errno));
        return false;
    }
    struct stat info;
    // lstat doesn't follow a link, so a link to a folder is refused as well.
    if (::lstat(path.c_str(), &info) != 0) {
        Say(problem, Failed("cannot look at the lock folder " + path, errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        Say(problem,
            "the lock folder " + path + " is no folder (a link or a file is in its place)");
        return false;
    }
    if (info.st_uid != ::getuid()) {
        Say(problem, "the lock folder " + path + " belongs to another user");
        return false;
    }
    // One bit for group or others is enough to refuse: 0755 leaves 055, while 0700 leaves 0.
    if ((info.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        Say(problem, "others may enter the lock folder " + path + " (mode " + mode + ")");
        return false;
    }
    return true;
}

int OpenLockFile(const std::string& path, std::string* problem) {
    // O_CLOEXEC: programs we start must not keep our lock alive after we
    // end.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ELOOP)
            Say(problem, "the lock file " + path + " is a link");
        else
            Say(problem, Failed("cannot open the lock file " + path, errno));
        return -1;
    }
    struct stat info;
    // Looks at the opened file itself, since the path could name another one by now.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid() || !S_ISREG(info.st_mode)) {
        Say(problem, "the lock file " + path + " is not a plain file of the user's own");
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace platform
