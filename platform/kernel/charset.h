// Conversions between the program's text (Windows-1252, or UTF-8 where it is
// well-formed) and UTF-8, for strings that may hold NUL bytes.
#ifndef TOVIK_PLATFORM_KERNEL_CHARSET_H
#define TOVIK_PLATFORM_KERNEL_CHARSET_H

#include <string>
#include <string_view>

namespace platform {

// As ToUtf8(const char*), for every byte of text, NULs included.
std::string ToUtf8(std::string_view text);
// UTF-8 text as Windows-1252: each well-formed sequence whose character the
// code page has becomes that one byte; every other sequence, and every byte
// that is no well-formed UTF-8, is kept as it is.
std::string Utf8ToWindows1252(std::string_view utf8);
// Appends the UTF-8 form of a code point (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);
// The code point of the well-formed UTF-8 sequence at the start of text and
// its length in bytes; length 0 when none starts there.
struct Utf8Char {
    char32_t code = 0;
    size_t length = 0;
};
Utf8Char DecodeUtf8(std::string_view text);

}  // namespace platform

#endif
