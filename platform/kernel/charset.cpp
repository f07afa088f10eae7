// The program's text is Windows-1252 (what its data files were written in) or
// UTF-8 (what the host hands it: its own path, its arguments). The host's file
// system and display speak UTF-8, so every string on its way out goes through
// ToUtf8.
#include "platform/kernel/charset.h"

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

char32_t FromWindows1252(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
    return b;  // the rest of the code page is Latin-1
}

// The Windows-1252 byte of a code point, or 0 when the code page has none
// (NUL itself is never asked for).
unsigned char ToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (unsigned char i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

Utf8Char DecodeUtf8(std::string_view text) {
    Utf8Char result;
    if (text.empty()) return result;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    result.length = Utf8Sequence(s, text.size());
    if (result.length == 0) return result;
    static constexpr unsigned char kLeadBits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = s[0] & kLeadBits[result.length];
    for (size_t i = 1; i < result.length; ++i) c = (c << 6) | (s[i] & 0x3F);
    result.code = c;
    return result;
}

// Each well-formed UTF-8 sequence passes as it is and every other byte is read
// as Windows-1252. Deciding byte by byte rather than for the whole string
// keeps a UTF-8 folder name intact when the program appends a Windows-1252
// file name to it.
std::string ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8Sequence(s + i, text.size() - i);
        if (length > 0) {
            out.append(text.data() + i, length);
            i += length;
        } else {
            AppendUtf8(out, FromWindows1252(s[i]));
            ++i;
        }
    }
    return out;
}

std::string ToUtf8(const char* text) {
    if (text == nullptr) return std::string();
    return ToUtf8(std::string_view(text));
}

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Char c = DecodeUtf8(utf8.substr(i));
        if (c.length == 0) {
            out += utf8[i++];
            continue;
        }
        const unsigned char byte = c.length > 1 ? ToWindows1252(c.code) : 0;
        if (byte != 0) {
            out += static_cast<char>(byte);
        } else {
            out.append(utf8.substr(i, c.length));
        }
        i += c.length;
    }
    return out;
}

}  // namespace platform

// Every Windows-1252 byte takes at most three bytes in UTF-8, which is why the
// destination must hold 3 * strlen(lpszSrc) + 1 bytes.
BOOL WINAPI AnsiToOem(LPCSTR lpszSrc, LPSTR lpszDst) {
    if (lpszSrc == nullptr || lpszDst == nullptr) return FALSE;
    std::string converted = platform::ProgramNameToUtf8(lpszSrc);
    std::memcpy(lpszDst, converted.c_str(), converted.size() + 1);
    return TRUE;
}
