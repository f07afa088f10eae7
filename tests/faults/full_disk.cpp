// A disk that is full for temporary files: loaded into the real program
// (LD_PRELOAD), it makes every write to a file whose name ends in ".tmp"
// fail as a full disk does, and lets every other write through.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// The C library declares it with reserved parameter names, which code of
// ours must not use.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target);
    if (length >= 4 && std::memcmp(target + length - 4, ".tmp", 4) == 0) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buffer, count);
}
