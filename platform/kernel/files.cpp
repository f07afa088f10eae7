// The program's file access: whole-file reads of sequences, bitmaps and
// settings. Names go through HostPath; handles are the host's descriptors,
// known to the kernel for as long as they are open.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <set>
#include <string>
#include <utility>

#include "platform/violations.h"
#include "platform/kernel/file_reads_held.h"
#include "platform/kernel/host_files.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_reset.h"
#include "platform/kernel/missing_data.h"

namespace platform {

namespace {

std::set<int>& OpenFiles() {
    static std::set<int> files;
    return files;
}

// True when the handle is one the program opened and has not closed; any
// other handle is a fault of the caller and is recorded as one.
bool Live(HFILE file, const char* function) {
    if (OpenFiles().count(file) != 0) return true;
    RecordViolation(std::string(function) + ": handle " + std::to_string(file) +
                    " is not an open file");
    return false;
}

}  // namespace

int LiveFiles() {
    return static_cast<int>(OpenFiles().size());
}

void CloseAllFiles() {
    for (int fd : OpenFiles()) {
        if (IsHeldRead(fd))
            CloseHeldRead(fd);
        else
            ::close(fd);
    }
    OpenFiles().clear();
}

}  // namespace platform

HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite) {
    if (lpPathName == nullptr) return HFILE_ERROR;
    using platform::host::Access;
    Access access;
    // The sharing-mode bits above the access bits mean nothing on the host.
    switch (iReadWrite & 0x3) {
        case OF_READ:
            access = Access::Read;
            break;
        case OF_WRITE:
            access = Access::Write;
            break;
        case OF_READWRITE:
            access = Access::ReadWrite;
            break;
        default:
            return HFILE_ERROR;
    }
    // Opened for writing, a name in the program's folder is the user's copy.
    std::string path = access == Access::Read ? platform::HostPath(lpPathName)
                                              : platform::WritableHostPath(lpPathName);
    const bool held = access == Access::Read && platform::FileReadsAreHeld();
    if (held) {
        if (platform::FileBytes bytes = platform::HeldFileBytes(path)) {
            const HFILE file = platform::OpenHeldRead(std::move(bytes));
            platform::OpenFiles().insert(file);
            platform::NoteFileOpenedForReading(lpPathName);
            return file;
        }
    }
    // Only a regular file is a file to the program. The open never waits for
    // a FIFO's writer (nor a device's line); such a file, a socket or a
    // folder is then refused before anything reads it.
    const int fd = platform::host::OpenDescriptor(path, access);
    if (fd < 0) {
        if (access == Access::Read)
            platform::NoteUnreadData(lpPathName, errno == ENOENT || errno == ENOTDIR);
        return HFILE_ERROR;
    }
    const auto info = platform::host::StatusOf(fd);
    if (!info || info->kind != platform::host::FileKind::File) {
        if (access == Access::Read)
            platform::NoteDataProblem(lpPathName, platform::DataProblem::Unreadable);
        ::close(fd);
        return HFILE_ERROR;
    }
    HFILE file = fd;
    if (held) {
        if (platform::FileBytes bytes =
                platform::HoldFileRead(path, fd, static_cast<size_t>(info->size))) {
            ::close(fd);
            file = platform::OpenHeldRead(std::move(bytes));
        }
    }
    platform::OpenFiles().insert(file);
    if (access == Access::Read) platform::NoteFileOpenedForReading(lpPathName);
    return file;
}

// Reads until the request is met or the file ends: the host may return fewer
// bytes than asked (or be interrupted by a signal) where the program expects
// the whole request. An error after some bytes were read reports those bytes;
// the next call then reports the error.
UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
    constexpr UINT kError = static_cast<UINT>(HFILE_ERROR);
    if (!platform::Live(hFile, "_lread")) return kError;
    if (uBytes == 0) return 0;
    if (lpBuffer == nullptr) return kError;
    if (platform::IsHeldRead(hFile)) return platform::ReadHeld(hFile, lpBuffer, uBytes);
    auto* out = static_cast<char*>(lpBuffer);
    UINT done = 0;
    while (done < uBytes) {
        ssize_t n = ::read(hFile, out + done, uBytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done > 0 ? done : kError;
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

LONG WINAPI _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
    if (!platform::Live(hFile, "_llseek")) return HFILE_ERROR;
    int whence;
    switch (iOrigin) {
        case 0:
            whence = SEEK_SET;
            break;
        case 1:
            whence = SEEK_CUR;
            break;
        case 2:
            whence = SEEK_END;
            break;
        default:
            return HFILE_ERROR;
    }
    if (platform::IsHeldRead(hFile)) return platform::SeekHeld(hFile, lOffset, whence);
    off_t before = ::lseek(hFile, 0, SEEK_CUR);
    off_t after = ::lseek(hFile, lOffset, whence);
    if (after < 0) return HFILE_ERROR;
    // A position the 32-bit result cannot express is refused, and the file
    // stays where it was.
    if (after > INT32_MAX) {
        ::lseek(hFile, before, SEEK_SET);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(after);
}

HFILE WINAPI _lclose(HFILE hFile) {
    if (!platform::Live(hFile, "_lclose")) return HFILE_ERROR;
    platform::OpenFiles().erase(hFile);
    if (platform::IsHeldRead(hFile)) {
        platform::CloseHeldRead(hFile);
        return 0;
    }
    // Linux releases the descriptor even when close reports an error, so the
    // handle is gone either way.
    ::close(hFile);
    return 0;
}
