// The program's text is Windows-1252 (what its data files were written in) or
// UTF-8 (what the host hands it: its own path, its arguments). The host's file
// system and display speak UTF-8, so every string on its way out goes through
// ToUtf8.
#include <cstring>

#include "platform/kernel/kernel.h"

namespace platform {

namespace {

// Code points of Windows-1252's bytes 0x80-0x9F. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of
// the same value, as the desktop platform's own conversion does: nothing is
// lost and the mapping can be undone.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

bool Continuation(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}

// Length of the well-formed UTF-8 sequence that starts at s (at most n bytes
// available), or 0 when none starts there. Overlong forms, surrogates and code
// points past U+10FFFF are not well-formed.
size_t Utf8Sequence(const unsigned char* s, size_t n) {
    unsigned char b = s[0];
    if (b < 0x80) return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (n < length || s[1] < low || s[1] > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!Continuation(s[i])) return 0;
    return length;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t FromWindows1252(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
    return b;  // the rest of the code page is Latin-1
}

}  // namespace

// Each well-formed UTF-8 sequence passes as it is and every other byte is read
// as Windows-1252. Deciding byte by byte rather than for the whole string
// keeps a UTF-8 folder name intact when the program appends a Windows-1252
// file name to it.
std::string ToUtf8(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t n = std::strlen(text);
    out.reserve(n);
    for (size_t i = 0; i < n;) {
        size_t length = Utf8Sequence(s + i, n - i);
        if (length > 0) {
            out.append(text + i, length);
            i += length;
        } else {
            AppendUtf8(out, FromWindows1252(s[i]));
            ++i;
        }
    }
    return out;
}

}  // namespace platform

// Every Windows-1252 byte takes at most three bytes in UTF-8, which is why the
// destination must hold 3 * strlen(lpszSrc) + 1 bytes.
BOOL WINAPI AnsiToOem(LPCSTR lpszSrc, LPSTR lpszDst) {
    if (lpszSrc == nullptr || lpszDst == nullptr) return FALSE;
    std::string converted = platform::ToUtf8(lpszSrc);
    std::memcpy(lpszDst, converted.c_str(), converted.size() + 1);
    return TRUE;
}
