/*
 * Each conversion calls the system twice: once without a buffer to learn the length, then again to
 * fill a string of that length.
 */
#include "platform/win32/utf16.h"

#include <windows.h>

namespace win32 {

std::wstring WideOfUtf8(std::string_view text) {
    const int size = static_cast<int>(text.size());
    // The explicit size keeps a terminator out of the count. Empty text counts 0 and yields an
    // empty string.
    const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<size_t>(count > 0 ? count : 0), L'\0');
    if (count > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), count);
    return out;
}

std::string Utf8(std::wstring_view wide) {
    const int size = static_cast<int>(wide.size());
    // Counted in bytes: a lone euro sign is one UTF-16 unit and gives 3.
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(count > 0 ? count : 0), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), count, nullptr, nullptr);
    return out;
}

}  // namespace win32
