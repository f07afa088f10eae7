#include "platform/kernel/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::profile {

namespace {

// Closes the descriptor however reading ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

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
    // Read to the end rather than trusting the size: the file may change
    // while it is read.
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.state = FileText::State::Unreadable;
            result.text.clear();
            return result;
        }
        if (got == 0) break;
        result.text.append(chunk, static_cast<size_t>(got));
    }
    result.state = FileText::State::Read;
    return result;
}

}  // namespace platform::profile
