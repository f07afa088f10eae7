#include "platform/kernel/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/test_support.h"

namespace platform {

namespace {

// Bytes of a new file written before a simulated full disk; negative: never.
long gWriteFailureAfter = -1;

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
        size_t chunk = content.size() - written;
        if (gWriteFailureAfter >= 0) {
            const auto allowed = static_cast<size_t>(gWriteFailureAfter);
            if (written >= allowed) {
                errno = ENOSPC;
                return false;
            }
            if (chunk > allowed - written) chunk = allowed - written;
        }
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

}  // namespace

void SetWriteFailureAfter(long bytes) {
    gWriteFailureAfter = bytes;
}

void ResetProfileForTest() {
    gWriteFailureAfter = -1;
}

bool ReplaceFileContents(const std::string& hostPath, std::string_view content) {
    if (hostPath.empty()) {
        errno = ENOENT;
        return false;
    }
    std::string target = hostPath;
    struct stat old {};
    bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && S_ISLNK(old.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) == nullptr) return false;
        target = resolved;
        exists = ::stat(target.c_str(), &old) == 0;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        errno = EISDIR;
        return false;
    }

    // The temporary file goes in the same folder, so the rename cannot cross
    // file systems.
    const size_t slash = target.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = target.substr(prefix.size());
    const std::string folder = prefix.empty() ? "." : prefix;
    // A short prefix of the name keeps the temporary name within NAME_MAX.
    const std::string pattern = prefix + "." + base.substr(0, 64) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    TempFile temp(name.data(), fd);

    const mode_t mode = exists ? static_cast<mode_t>(old.st_mode & 07777) : NewFileMode();
    if (::fchmod(temp.fd(), mode) != 0) return false;
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only a privileged process may hand the file back to its owner;
        // otherwise the new file stays the writer's, as any rewrite would.
        if (::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) errno = 0;
    }
    if (!WriteAll(temp.fd(), content)) return false;
    if (::fsync(temp.fd()) != 0) return false;
    if (!temp.Close()) return false;
    if (::rename(temp.path().c_str(), target.c_str()) != 0) return false;
    temp.Renamed();
    // The new content is in place; a failure here means only that the
    // rename itself may not survive a crash, which the caller is told.
    return SyncFolder(folder);
}

}  // namespace platform
