// Folder locks on Windows: a mutex of the user's session named for the
// folder's volume and file index, so that every path to one folder takes
// the same lock. The system hands an abandoned mutex (its holder ended) to
// the next waiter, as POSIX lets go of a dead process's flock.
#include <windows.h>

#include <cstdio>
#include <map>

#include "platform/kernel/host_locks.h"
#include "platform/win32/utf16.h"

namespace platform::host {

namespace {

// The folder each lock held is on.
std::map<int, FileStatus>& Held() {
    static std::map<int, FileStatus> held;
    return held;
}

// A handle fits in 32 bits on 64-bit Windows too (the system keeps them so
// that 32-bit and 64-bit programs can share them).
int Number(HANDLE handle) {
    return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

HANDLE HandleOf(int lock) {
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(lock));
}

}  // namespace

int TryLockFolder(const std::string& folder) {
    const std::optional<FileStatus> status = StatusAt(folder, false);
    if (!status || status->kind != FileKind::Folder) return -1;
    // A mutex is its holder's to take again; a folder lock is held once, as
    // flock's of two descriptors in one process are.
    for (const auto& [lock, folderHeld] : Held())
        if (folderHeld.device == status->device && folderHeld.id == status->id) return -1;
    char name[96];
    std::snprintf(name, sizeof name, "Local\\tovik-folder-%llx-%llx",
                  static_cast<unsigned long long>(status->device),
                  static_cast<unsigned long long>(status->id));
    HANDLE mutex = CreateMutexW(nullptr, FALSE, win32::WideOfUtf8(name).c_str());
    if (mutex == nullptr) return -1;
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return -1;
    }
    const int lock = Number(mutex);
    Held()[lock] = *status;
    return lock;
}

std::optional<FileStatus> LockedFolder(int lock) {
    const auto found = Held().find(lock);
    if (found == Held().end()) return std::nullopt;
    return found->second;
}

void UnlockFolder(int lock) {
    if (Held().erase(lock) == 0) return;
    ReleaseMutex(HandleOf(lock));
    CloseHandle(HandleOf(lock));
}

}  // namespace platform::host
