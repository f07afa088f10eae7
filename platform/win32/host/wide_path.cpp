/*
 * Turns slashed UTF-8 paths into the names wide system calls take, strips the long-path prefix
 * from names the system gives back, and maps system error codes to errno values.
 */
#include "platform/win32/host/wide_path.h"

#include <windows.h>

#include <cerrno>

#include "platform/win32/utf16.h"

namespace platform::host {

std::wstring WidePath(const std::string& path) {
    std::wstring wide = win32::WideOfUtf8(path);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    if (wide.size() == 2 && wide[1] == L':') wide += L'\\';
    const bool drive = wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\';
    if (drive && wide.size() >= MAX_PATH) return L"\\\\?\\" + wide;
    return wide;
}

std::wstring PlainWidePath(std::wstring path) {
    // Tested first, since the shorter prefix below matches here too. Cutting at 7 keeps one
    // backslash and one is added, so "\\?\UNC\server\share" becomes "\\server\share".
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\" + path.substr(7);
    if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
    return path;
}

int ErrnoOf(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EACCES;
    }
}

}  // namespace platform::host
