// The host's file system on Windows, for the author's tools: the
// platform's UTF-8 paths with "/" become the wide names of the system's
// calls at this edge, and a name past MAX_PATH is handed on in its "\\?\"
// form, so folders of any script and length are reached.
#include "platform/kernel/host_files.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/win32/host/wide_path.h"
#include "platform/win32/utf16.h"

namespace platform::host {

namespace {

// unique_ptr skips the closer for nullptr only, so INVALID_HANDLE_VALUE must be turned into
// nullptr before it is wrapped, as AttributeHandle does.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Seconds from 1601, the system's epoch, to 1970.
constexpr int64_t kEpochSeconds = 11644473600;

std::optional<FileStatus> StatusOfHandle(HANDLE handle, bool link) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
        // FILE_TYPE_UNKNOWN is the answer both for a failed call and for a kind the system cannot
        // name; only the last error tells the two apart.
        if (GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
            errno = ErrnoOf(GetLastError());
            return std::nullopt;
        }
        return FileStatus{};  // a pipe, a console: no file
    }
    FileStatus status;
    // Tested before the folder attribute, because a link to a folder carries both attributes and
    // would otherwise be reported as a plain folder.
    if (link && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        status.kind = FileKind::Link;
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        status.kind = FileKind::Folder;
    else
        status.kind = FileKind::File;
    status.device = info.dwVolumeSerialNumber;
    // The volume's serial number and this index together tell one file from another whatever path
    // led to it; the folder locks compare them and build their mutex names from them.
    status.id = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    status.size = static_cast<int64_t>((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    // The write time counts steps of 100 nanoseconds. For example, 116444736000000005 ticks are
    // 11644473600 whole seconds and 5 ticks over, which become second 0 of 1970 and 500
    // nanoseconds.
    const uint64_t ticks =
        (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
    status.modifiedSeconds = static_cast<int64_t>(ticks / 10000000) - kEpochSeconds;
    status.modifiedNanoseconds = static_cast<long>(ticks % 10000000) * 100;
    return status;
}

// A handle that reads a file's or a folder's attributes only.
Handle AttributeHandle(const std::string& path, bool followLink) {
    // Without FILE_FLAG_BACKUP_SEMANTICS CreateFileW refuses to open a folder.
    // FILE_FLAG_OPEN_REPARSE_POINT opens the link itself instead of what it points to.
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE handle = CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return nullptr;
    }
    return Handle(handle);
}

std::string Slashed(std::wstring_view wide) {
    std::string text = win32::Utf8(wide);
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

// A descriptor of the C runtime's for a file the system opens (how:
// OPEN_EXISTING, CREATE_ALWAYS), in binary mode.
int Descriptor(const std::string& path, Access access, DWORD how) {
    const DWORD wanted = access == Access::Read    ? GENERIC_READ
                         : access == Access::Write ? GENERIC_WRITE
                                                   : GENERIC_READ | GENERIC_WRITE;
    // Shared for deleting too: a writer may rename a new file over this one
    // while it is read, as on POSIX. Not inherited by programs started later.
    HANDLE handle = CreateFileW(WidePath(path).c_str(), wanted,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                how, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    const int flags = (access == Access::Read ? _O_RDONLY : 0) | _O_BINARY;
    // On success the descriptor owns the handle, and closing the descriptor closes both. Only when
    // no descriptor could be made does the handle have to be closed here.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
        return -1;
    }
    _setmode(fd, _O_BINARY);
    return fd;
}

}  // namespace

std::optional<FileStatus> StatusAt(const std::string& path, bool followLink) {
    Handle handle = AttributeHandle(path, followLink);
    if (!handle) return std::nullopt;
    // With followLink the handle is already the target's, so FileKind::Link can come back only
    // when the caller asked not to follow.
    return StatusOfHandle(handle.get(), !followLink);
}

std::optional<FileStatus> StatusOf(int descriptor) {
    // The handle is borrowed from the descriptor, so it is not wrapped in Handle: closing it here
    // would break the descriptor for its owner.
    const intptr_t handle = _get_osfhandle(descriptor);
    if (handle == -1) {
        errno = EBADF;
        return std::nullopt;
    }
    return StatusOfHandle(reinterpret_cast<HANDLE>(handle), false);
}

int OpenDescriptor(const std::string& path, Access access) {
    return Descriptor(path, access, OPEN_EXISTING);
}

int CreateDescriptor(const std::string& path) {
    // CREATE_ALWAYS empties a file that is already there, where OpenDescriptor needs the file to
    // exist and keeps its content.
    return Descriptor(path, Access::Write, CREATE_ALWAYS);
}

std::optional<std::vector<std::string>> FolderNames(const std::string& folder) {
    WIN32_FIND_DATAW found{};
    std::wstring pattern = WidePath(folder);
    // WidePath already ends a bare drive such as "C:" with a backslash, so one is added only where
    // it is lacking.
    if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
    HANDLE search = FindFirstFileW((pattern + L'*').c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // The root of an empty drive has not even "." and "..", so finding nothing there is an
        // empty list and not an error. A folder that does not exist gives ERROR_PATH_NOT_FOUND
        // instead and ends as ENOENT.
        if (error == ERROR_FILE_NOT_FOUND) return std::vector<std::string>();
        errno = ErrnoOf(error);
        return std::nullopt;
    }
    std::vector<std::string> names;
    do {
        const std::wstring_view name(found.cFileName);
        // In a do-while loop, continue goes to the condition, so the search still moves on to the
        // next entry.
        if (name == L"." || name == L"..") continue;
        // The name is a view of found, which the next FindNextFileW overwrites, so it is converted
        // to its own string first.
        names.push_back(win32::Utf8(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool MakeFolder(const std::string& path) {
    if (CreateDirectoryW(WidePath(path).c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    errno = error == ERROR_ALREADY_EXISTS ? EEXIST : ErrnoOf(error);
    return false;
}

// The last six characters of the pattern are replaced, whatever they are. The folder is made in
// the same step that tests the name, so two programs can never both be given the same one.
std::optional<std::string> MakeUniqueFolder(const std::string& pattern) {
    constexpr size_t kUnique = 6;
    if (pattern.size() < kUnique) {
        errno = EINVAL;
        return std::nullopt;
    }
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The clock, the process and a count make the names; a taken one is
    // passed over.
    uint64_t seed = GetTickCount64() ^ (uint64_t{GetCurrentProcessId()} << 32);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string path = pattern;
        uint64_t bits = seed + static_cast<uint64_t>(attempt) * 0x9E3779B97F4A7C15ull;
        for (size_t i = path.size() - kUnique; i < path.size(); ++i) {
            // Each character is one base-36 digit of bits, lowest first: bits of 37 gives
            // "bbaaaa".
            path[i] = letters[bits % 36];
            bits /= 36;
        }
        if (MakeFolder(path)) return path;
        // Only a taken name is worth another try; any other failure, such as a missing parent
        // folder, would meet each further name as well. This relies on MakeFolder setting errno to
        // EEXIST.
        if (errno != EEXIST) return std::nullopt;
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    }
    errno = EEXIST;
    return std::nullopt;
}

bool RemoveFolder(const std::string& path) {
    if (RemoveDirectoryW(WidePath(path).c_str())) return true;
    errno = ErrnoOf(GetLastError());
    return false;
}

std::optional<std::string> RealPath(const std::string& path) {
    Handle handle = AttributeHandle(path, true);
    if (!handle) return std::nullopt;
    std::wstring real(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle.get(), real.data(),
                                                       static_cast<DWORD>(real.size()), 0);
        if (length == 0) return std::nullopt;
        // A length below the buffer's size means the path fitted, without its terminator.
        // Otherwise the length is the size needed, and the loop asks again with a buffer that
        // large.
        if (length < real.size()) {
            real.resize(length);
            break;
        }
        real.resize(length + 1);
    }
    return Slashed(PlainWidePath(real));
}

bool WritableFolder(const std::string& path) {
    const std::optional<FileStatus> status = StatusAt(path);
    return status && status->kind == FileKind::Folder;
}

bool NamesIgnoreCase() {
    return true;
}

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "C:/tovik.exe";
        // Unlike the call in RealPath, GetModuleFileNameW does not tell the size it needs: it cuts
        // the path and returns the buffer's size. So the buffer doubles, from 260 to 520 and on,
        // until the result is shorter than it.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return Slashed(PlainWidePath(path));
}

std::string UserTovikFolder() {
    wchar_t appData[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData) != S_OK)
        return "";
    return Slashed(appData) + "/Tovik";
}

const char* UserTovikFolderWords() {
    return "%APPDATA%\\Tovik";
}

const char* SaverLogWords() {
    return "\nThe saver itself shows nothing but its screen: the file of its data that\n"
           "it could not use is named in its log, %LOCALAPPDATA%\\Tovik\\tovik.log.\n";
}

bool SaverShowsANamedSequence() {
    return false;
}

std::vector<std::string> CommandArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // The system's wide command line keeps characters that argv's code page may not hold. When the
    // two disagree on the count, argv is taken, so the caller gets as many arguments as argc says.
    if (wide == nullptr || count != argc) {
        if (wide != nullptr) LocalFree(wide);
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(win32::Utf8(wide[i]));
    // CommandLineToArgvW puts the array and its strings in one block, so this single call frees
    // them all, after the strings were copied as UTF-8.
    LocalFree(wide);
    return arguments;
}

std::optional<std::string> Environment(const char* name) {
    const wchar_t* value = _wgetenv(win32::WideOfUtf8(name).c_str());
    if (value == nullptr) return std::nullopt;
    return win32::Utf8(value);
}

}  // namespace platform::host
