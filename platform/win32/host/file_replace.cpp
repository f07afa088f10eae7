// Replacing a file's whole content on Windows (file_replace.h): the new
// content goes to NAME.tmp beside the file, is flushed, and MoveFileEx puts
// it in the file's place in one step, written through to the disk. The
// folder's lock is a mutex of the user's session named for the folder's
// volume and index (folder_lock.cpp), waited for within the same bound.
#include "platform/kernel/file_replace.h"

#include <windows.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/kernel/close_request.h"
#include "platform/kernel/host_files.h"
#include "platform/kernel/replace_limits.h"
#include "platform/win32/host/wide_path.h"
#include "platform/win32/utf16.h"

namespace platform {

namespace {

constexpr DWORD kLockRetryMs = 10;

// Writes content, cut short where a test simulates a full disk.
bool WriteAll(HANDLE file, std::string_view content) {
    size_t written = 0;
    while (written < content.size()) {
        const size_t chunk =
            WritableBytes(written, std::min<size_t>(content.size() - written, 1 << 20));
        if (chunk == 0) return false;
        DWORD done = 0;
        if (!WriteFile(file, content.data() + written, static_cast<DWORD>(chunk), &done, nullptr)) {
            errno = host::ErrnoOf(GetLastError());
            return false;
        }
        written += done;
    }
    return true;
}

}  // namespace

ReplaceLock::ReplaceLock(const std::string& hostPath) {
    const int saved = errno;
    const size_t slash = hostPath.rfind('/');
    const std::optional<host::FileStatus> folder =
        host::StatusAt(slash == std::string::npos ? "." : hostPath.substr(0, slash));
    if (folder) {
        char name[96];
        std::snprintf(name, sizeof name, "Local\\tovik-settings-%llx-%llx",
                      static_cast<unsigned long long>(folder->device),
                      static_cast<unsigned long long>(folder->id));
        HANDLE mutex = CreateMutexW(nullptr, FALSE, win32::WideOfUtf8(name).c_str());
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(ReplaceLockWaitMs());
        while (mutex != nullptr) {
            const DWORD waited = WaitForSingleObject(mutex, kLockRetryMs);
            if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
                lock_ = static_cast<int>(reinterpret_cast<intptr_t>(mutex));
                break;
            }
            if (waited != WAIT_TIMEOUT || CloseRequested()) {
                closed_ = waited == WAIT_TIMEOUT;
                CloseHandle(mutex);
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                refusal_ = "another writer of the file has held its lock (" + std::string(name) +
                           ") for more than " + std::to_string(ReplaceLockWaitMs()) + " ms";
                CloseHandle(mutex);
                break;
            }
        }
    }
    errno = saved;
}

ReplaceLock::~ReplaceLock() {
    if (lock_ < 0) return;
    HANDLE mutex = reinterpret_cast<HANDLE>(static_cast<intptr_t>(lock_));
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

bool ReplaceFileContents(const std::string& hostPath, std::string_view content) {
    if (hostPath.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::wstring target = host::WidePath(hostPath);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            errno = EISDIR;
            return false;
        }
        // A read-only file is not written in place, so it is not replaced.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            errno = EACCES;
            return false;
        }
    }
    // What a killed writer left under the temporary name goes first.
    const std::wstring temp = host::WidePath(hostPath + ".tmp");
    if (!DeleteFileW(temp.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        errno = host::ErrnoOf(GetLastError());
        return false;
    }
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = host::ErrnoOf(GetLastError());
        return false;
    }
    bool ok = WriteAll(file, content);
    if (ok && !FlushFileBuffers(file)) {
        errno = host::ErrnoOf(GetLastError());
        ok = false;
    }
    CloseHandle(file);
    if (ok && !MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        errno = host::ErrnoOf(GetLastError());
        ok = false;
    }
    if (!ok) {
        const int why = errno;
        DeleteFileW(temp.c_str());
        errno = why;
    }
    return ok;
}

}  // namespace platform
