#include "platform/kernel/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <utility>

#include "platform/kernel/close_request.h"
#include "platform/kernel/instance_lock.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/lock_files.h"
#include "platform/kernel/replace_limits.h"
#include "platform/test_support.h"

namespace platform {

namespace {

constexpr long kLockRetryMs = 10;

// The temporary file until it has been renamed into place: closed and
// removed on every way out that does not reach the rename.
class TempFile {
public:
    explicit TempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        const int saved = errno;
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(path_.c_str());
        errno = saved;
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Closes the file, reporting a late write error.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void Renamed() { renamed_ = true; }

private:
    std::string path_;
    int fd_;
    bool renamed_ = false;
};

bool WriteAll(int fd, std::string_view content) {
    size_t written = 0;
    while (written < content.size()) {
        const size_t chunk = WritableBytes(written, content.size() - written);
        if (chunk == 0) return false;
        const ssize_t n = ::write(fd, content.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// The permission bits a newly created file gets from this process.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot flush a folder at all (EINVAL); the rename is
    // as durable there as it can be made.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

// The file that is really replaced: the one a symbolic link points to.
// Empty, with errno set, when the link leads nowhere.
std::string Target(const std::string& hostPath) {
    struct stat info {};
    if (::lstat(hostPath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return hostPath;
    char resolved[PATH_MAX];
    if (::realpath(hostPath.c_str(), resolved) == nullptr) return std::string();
    return resolved;
}

// The temporary file of the file target (a link already followed): its name
// with ".tmp" added, in the same folder.
std::string TemporaryFileOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // A name already near the longest a folder takes is cut to leave room.
    constexpr size_t kSuffix = 4;
    const std::string base = target.substr(prefix.size(), NAME_MAX - kSuffix);
    return prefix + base + ".tmp";
}

// The lock file of the folder that holds the file a write replaces: in the
// user's private lock folder, named for the folder's device and inode (one
// folder, one lock, whatever path leads to it). Empty when there is none to
// be had.
std::string LockPathOf(const std::string& hostPath) {
    const std::string target = Target(hostPath);
    struct stat folder {};
    if (target.empty() || ::stat(FolderOf(target).c_str(), &folder) != 0) return std::string();
    const std::string locks = InstanceLockFolder();
    if (!PrivateLockFolder(locks)) return std::string();
    char name[64];
    std::snprintf(name, sizeof name, "/settings-%jx-%jx.lock",
                  static_cast<uintmax_t>(folder.st_dev), static_cast<uintmax_t>(folder.st_ino));
    return locks + name;
}

}  // namespace

ReplaceLock::ReplaceLock(const std::string& hostPath) {
    const int saved = errno;
    const std::string path = LockPathOf(hostPath);
    if (!path.empty()) lock_ = OpenLockFile(path);
    // The lock is held for the few milliseconds a write takes: a wait of
    // seconds means a writer that hangs, which must not hang this one too.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ReplaceLockWaitMs());
    while (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            // No lock to be had here: the writer goes on without.
            ::close(lock_);
            lock_ = -1;
            break;
        }
        if (CloseRequested()) {
            closed_ = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            refusal_ = "another writer of the file has held its lock (" + path +
                       ") for more than " + std::to_string(ReplaceLockWaitMs()) + " ms";
            break;
        }
        // A close signal cuts the sleep short.
        const timespec pause{0, kLockRetryMs * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    errno = saved;
}

ReplaceLock::~ReplaceLock() {
    // Closing the lock file releases the lock.
    if (lock_ >= 0) ::close(lock_);
}

bool ReplaceFileContents(const std::string& hostPath, std::string_view content) {
    if (hostPath.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::string target = Target(hostPath);
    if (target.empty()) return false;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // Replacing would get round what the file's own mode (or the file system)
    // says: a file that could not be written in place is not written.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;

    // The temporary file goes in the same folder, so the rename cannot cross
    // file systems. The writer holds the folder's lock, so a temporary file
    // already there is what a killed writer left: it goes.
    const std::string tempName = TemporaryFileOf(target);
    if (::unlink(tempName.c_str()) != 0 && errno != ENOENT) return false;
    const mode_t mode = exists ? static_cast<mode_t>(old.st_mode & 07777) : NewFileMode();
    const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    TempFile temp(tempName, fd);

    struct stat fresh {};
    if (::fstat(temp.fd(), &fresh) != 0) return false;
    if (exists && (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)) {
        // Only a privileged process (or an owner giving a file to one of its
        // own groups) may keep the file whose it was; a rewrite that would
        // take another's file from them is refused.
        if (::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
            errno = EPERM;
            return false;
        }
    }
    // After the owner: changing the owner clears the set-id bits.
    if (::fchmod(temp.fd(), mode) != 0) return false;
    if (!WriteAll(temp.fd(), content)) return false;
    if (::fsync(temp.fd()) != 0) return false;
    if (!temp.Close()) return false;
    if (::rename(temp.path().c_str(), target.c_str()) != 0) return false;
    temp.Renamed();
    // The new content is in place; a failure here means only that the
    // rename itself may not survive a crash, which the caller is told.
    return SyncFolder(FolderOf(target));
}

}  // namespace platform
