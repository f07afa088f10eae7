// The running program's own file name, written the program's way: it joins
// its folder with its data files' names using "\", and HostPath maps the
// result back to the host's.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/host_files.h"
#include "platform/kernel/kernel.h"

namespace {

bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// Copies at most nSize - 1 characters and a NUL, returns how many were
// copied. A cut never splits a UTF-8 character, which would otherwise be read
// back as Windows-1252 bytes.
int WINAPI GetModuleFileName(HINSTANCE hInstance, LPSTR lpFilename, int nSize) {
    (void)hInstance;
    if (lpFilename == nullptr || nSize <= 0) return 0;
    std::string path = platform::TheBackend().ModulePath();
    std::replace(path.begin(), path.end(), '/', '\\');
    size_t count = std::min(path.size(), static_cast<size_t>(nSize) - 1);
    if (count < path.size()) {
        for (int back = 0; back < 3 && count > 0 && Continuation(path[count]); ++back) --count;
    }
    std::memcpy(lpFilename, path.data(), count);
    lpFilename[count] = '\0';
    return static_cast<int>(count);
}

namespace platform {

std::string ExecutablePath() {
    return host::ExecutablePath();
}

}  // namespace platform
