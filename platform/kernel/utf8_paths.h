// std::filesystem's paths from and to the UTF-8 text, with "/" between
// folders, that the platform's host paths are on every host: on Windows a
// path's own narrow string is in the ANSI code page, which holds few of a
// name's possible characters.
#ifndef TOVIK_PLATFORM_KERNEL_UTF8_PATHS_H
#define TOVIK_PLATFORM_KERNEL_UTF8_PATHS_H

#include <filesystem>
#include <string>

namespace platform {

inline std::filesystem::path PathOfUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// Whether a host path is absolute, on POSIX ("/...") or Windows ("C:/..."),
// without making a path of it.
inline bool IsAbsoluteHostPath(const std::string& path) {
    return (!path.empty() && path.front() == '/') ||
           (path.size() > 2 && path[1] == ':' && path[2] == '/');
}

}  // namespace platform

#endif
