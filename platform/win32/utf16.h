// UTF-8, the text of the platform's paths and lines, and the UTF-16 of the
// system's wide calls.
#ifndef TOVIK_PLATFORM_WIN32_UTF16_H
#define TOVIK_PLATFORM_WIN32_UTF16_H

#include <string>
#include <string_view>

namespace win32 {

std::wstring WideOfUtf8(std::string_view text);
std::string Utf8(std::wstring_view wide);

}  // namespace win32

#endif
