// The saver's log: a screen saver has no console and shows nothing but its
// screen, so what it has to say goes to the debugger (OutputDebugString)
// and to a small file of the user's, %LOCALAPPDATA%\Tovik\tovik.log, one
// line each, newest last. The file is kept under LogLimitBytes: when a line
// would take it past that, the oldest lines go, down to three quarters of it.
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "platform/win32/port.h"

namespace win32 {

namespace {

constexpr DWORD LogLimitBytes = 64 * 1024;

// What the file holds, or nothing when it cannot be read.
std::string ReadAll(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text;
    char piece[4096];
    DWORD got = 0;
    while (ReadFile(file, piece, sizeof piece, &got, nullptr) && got > 0) text.append(piece, got);
    CloseHandle(file);
    return text;
}

bool WriteAll(HANDLE file, const std::string& text) {
    DWORD written = 0;
    return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

// The file with its oldest lines dropped and entry added, written whole to
// a file beside it that then takes its place.
void Rewrite(const std::wstring& path, const std::string& entry) {
    std::string kept = ReadAll(path);
    const size_t room =
        LogLimitBytes * 3 / 4 > entry.size() ? LogLimitBytes * 3 / 4 - entry.size() : 0;
    if (kept.size() > room) {
        const size_t cut = kept.find('\n', kept.size() - room);
        kept = cut == std::string::npos ? std::string() : kept.substr(cut + 1);
    }
    const std::wstring fresh = path + L".new";
    HANDLE file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const bool written = WriteAll(file, kept + entry);
    CloseHandle(file);
    if (!written || !MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        DeleteFileW(fresh.c_str());
}

}  // namespace

std::wstring SaverLogPath() {
    wchar_t local[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local) != S_OK)
        return {};
    return std::wstring(local) + L"\\Tovik\\tovik.log";
}

void SayInLog(const std::string& line) {
    // In the ANSI code page (UTF-8 where the manifest is honoured): the
    // debuggers of old and Wine's trace take the ANSI string.
    const std::string said = "tovik: " + line + "\n";
    OutputDebugStringA(Ansi(WideOfUtf8(said)).value_or(said).c_str());
    const std::wstring path = SaverLogPath();
    if (path.empty()) return;
    CreateDirectoryW(path.substr(0, path.find_last_of(L'\\')).c_str(), nullptr);
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u ", unsigned{now.wYear},
                  unsigned{now.wMonth}, unsigned{now.wDay}, unsigned{now.wHour},
                  unsigned{now.wMinute}, unsigned{now.wSecond});
    const std::string entry = stamp + std::string("tovik: ") + line + "\r\n";
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size = {};
    const bool fits = GetFileSizeEx(file, &size) &&
                      size.QuadPart + static_cast<LONGLONG>(entry.size()) <= LogLimitBytes;
    if (fits) WriteAll(file, entry);
    CloseHandle(file);
    if (!fits) Rewrite(path, entry);
}

}  // namespace win32
