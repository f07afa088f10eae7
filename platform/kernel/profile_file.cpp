#include "platform/kernel/profile_file.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform::profile {

namespace {

// Longer than the coarsest clock of the file systems in use (two seconds on
// FAT): a file changed within this time before it is read may change again
// without its modification time moving.
constexpr int64_t kSettleSeconds = 2;

// Closes the descriptor however reading ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileIdentity FileIdentity::Of(const host::FileStatus& status) {
    FileIdentity identity;
    identity.device = status.device;
    identity.inode = status.id;
    identity.size = status.size;
    identity.modifiedSeconds = status.modifiedSeconds;
    identity.modifiedNanoseconds = status.modifiedNanoseconds;
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds;
}

bool SettledNow(const FileIdentity& identity) {
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // A time in the future (a clock set back, a remote file system) never
    // settles: such a file is always read afresh.
    return identity.modifiedSeconds + kSettleSeconds < now;
}

FileText ReadWholeFile(const std::string& hostPath) {
    FileText result;
    if (hostPath.empty()) return result;
    // A FIFO in the file's place does not block the open; it is refused just
    // below as not a regular file.
    Descriptor file{host::OpenDescriptor(hostPath, host::Access::Read)};
    if (file.fd < 0) {
        result.state = (errno == ENOENT || errno == ENOTDIR) ? FileText::State::Missing
                                                             : FileText::State::Unreadable;
        return result;
    }
    const std::optional<host::FileStatus> info = host::StatusOf(file.fd);
    if (!info || info->kind != host::FileKind::File) {
        result.state = FileText::State::Unreadable;
        return result;
    }
    // Taken before reading: a change made while the file is read then shows
    // at the next look, or the file is not settled.
    result.identity = FileIdentity::Of(*info);
    result.settled = SettledNow(result.identity);
    if (info->size > kMaxProfileBytes) {
        result.state = FileText::State::TooLarge;
        return result;
    }
    // Read to the end rather than trusting the size: the file may change
    // while it is read, and a file of the kernel's says 0 and may go on for
    // ever. The size it says is room made at once; a chunk past the limit
    // is enough to refuse it (whole chunks: some files of the kernel's
    // refuse reads of odd sizes).
    result.text.reserve(static_cast<size_t>(info->size));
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
