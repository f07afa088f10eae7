#include "platform/kernel/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform::profile {

namespace {

// Longer than the coarsest clock of the file systems in use (two seconds on
// FAT): a file changed within this time before it is read may change again
// without its modification time moving.
constexpr time_t kSettleSeconds = 2;

// Closes the descriptor however reading ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileIdentity FileIdentity::Of(const struct stat& info) {
    FileIdentity identity;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

bool SettledNow(const FileIdentity& identity) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A time in the future (a clock set back, a remote file system) never
    // settles: such a file is always read afresh.
    return identity.modified.tv_sec + kSettleSeconds < now.tv_sec;
}

FileText ReadWholeFile(const std::string& hostPath) {
    FileText result;
    if (hostPath.empty()) return result;
    // O_NONBLOCK keeps a FIFO in the file's place from blocking the open; it
    // is refused just below as not a regular file.
    Descriptor file{::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        result.state = (errno == ENOENT || errno == ENOTDIR) ? FileText::State::Missing
                                                             : FileText::State::Unreadable;
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.state = FileText::State::Unreadable;
        return result;
    }
    // Taken before reading: a change made while the file is read then shows
    // at the next look, or the file is not settled.
    result.identity = FileIdentity::Of(info);
    result.settled = SettledNow(result.identity);
    if (info.st_size > kMaxProfileBytes) {
        result.state = FileText::State::TooLarge;
        return result;
    }
    // Read to the end rather than trusting the size: the file may change
    // while it is read, and a file of the kernel's says 0 and may go on for
    // ever. The size it says is room made at once; a chunk past the limit
    // is enough to refuse it (whole chunks: some files of the kernel's
    // refuse reads of odd sizes).
    result.text.reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.state = FileText::State::Unreadable;
            std::string().swap(result.text);
            return result;
        }
        if (got == 0) break;
        result.text.append(chunk, static_cast<size_t>(got));
        if (result.text.size() > static_cast<size_t>(kMaxProfileBytes)) {
            result.state = FileText::State::TooLarge;
            std::string().swap(result.text);
            return result;
        }
    }
    // Every line but the last ends in an LF, a CR before it or a CR alone
    // (in UTF-16 too, in one of its bytes), so their count bounds the lines.
    size_t breaks = 0;
    for (size_t i = 0; i < result.text.size(); ++i) {
        const char c = result.text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == result.text.size() || result.text[i + 1] != '\n')))
            ++breaks;
    }
    if (breaks > kMaxProfileLines) {
        result.state = FileText::State::TooLarge;
        std::string().swap(result.text);
        return result;
    }
    result.state = FileText::State::Read;
    return result;
}

std::string TooLargeReason() {
    return "it holds more than " + std::to_string(kMaxProfileBytes >> 20) + " MiB or more than " +
           std::to_string(kMaxProfileLines) + " lines, far more than any settings or sequence file";
}

}  // namespace platform::profile
