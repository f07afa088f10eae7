// The names that the program's ANSI calls can carry. Where the manifest's
// UTF-8 code page is in force (Windows 10 1903 and later) every name has an
// ANSI form; before that, or for a name too long for the program's text, the
// short (8.3) name that NTFS and FAT keep beside the long one stands in.
#include <vector>

#include "platform/win32/port.h"

namespace win32 {

std::wstring Wide(std::string_view ansi) {
    if (ansi.empty()) return {};
    const int size = static_cast<int>(ansi.size());
    const int count = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    std::wstring out(static_cast<size_t>(count > 0 ? count : 0), L'\0');
    if (count > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, out.data(), count);
    return out;
}

std::optional<std::string> Ansi(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    // UTF-8 has a form for every character; the other code pages say when
    // they had to put a default character in.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int count =
        WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (count <= 0) return std::nullopt;
    std::string out(static_cast<size_t>(count), '\0');
    BOOL defaulted = FALSE;
    WideCharToMultiByte(CP_ACP, flags, wide.data(), size, out.data(), count, nullptr,
                        utf8 ? nullptr : &defaulted);
    if (defaulted) return std::nullopt;
    return out;
}

namespace {

// The short name of path, or of its folder followed by its own name when
// the file is not there (yet).
std::optional<std::wstring> ShortName(const std::wstring& path) {
    DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size > 0) {
        std::vector<wchar_t> buffer(size);
        DWORD length = GetShortPathNameW(path.c_str(), buffer.data(), size);
        if (length > 0 && length < size) return std::wstring(buffer.data(), length);
    }
    const size_t cut = path.find_last_of(L'\\');
    if (cut == std::wstring::npos || cut == 0) return std::nullopt;
    std::optional<std::wstring> folder = ShortName(path.substr(0, cut));
    if (!folder) return std::nullopt;
    return *folder + path.substr(cut);
}

}  // namespace

std::optional<std::string> AnsiName(const std::wstring& path, size_t limit) {
    std::optional<std::string> name = Ansi(path);
    if (name && name->size() <= limit) return name;
    std::optional<std::wstring> shortPath = ShortName(path);
    if (!shortPath) return std::nullopt;
    name = Ansi(*shortPath);
    if (name && name->size() <= limit) return name;
    return std::nullopt;
}

std::optional<std::string> ProgramModulePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) {
            const std::wstring path(buffer.data(), length);
            const size_t cut = path.find_last_of(L'\\');
            const size_t file = cut == std::wstring::npos ? path.size() : path.size() - cut;
            // The folder should fit with room to spare for the names the
            // program builds below it; failing that, fit at all.
            std::optional<std::string> name =
                AnsiName(path, ProgramTextLimit - ProgramNameRoom + file);
            return name ? name : AnsiName(path, ProgramTextLimit);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace win32
