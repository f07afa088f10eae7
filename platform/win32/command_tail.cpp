// Reading the platform's command line: the program's tail, and the preview
// switch that the desktop's screen-saver settings pass.
#include <charconv>

#include "platform/win32/port.h"

namespace win32 {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

const char* CommandTail(const char* commandLine) {
    const char* p = commandLine;
    if (p == nullptr) return "";
    // The program's name, quoted when it holds blanks.
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') ++p;
        if (*p == '"') ++p;
    } else {
        while (*p != '\0' && !Blank(*p)) ++p;
    }
    while (Blank(*p)) ++p;
    return p;
}

bool IsPreviewTail(const char* tail, std::string_view& word) {
    const char* p = tail;
    while (Blank(*p)) ++p;
    if ((p[0] != '/' && p[0] != '-') || (p[1] != 'p' && p[1] != 'P')) return false;
    p += 2;
    if (*p == ':') ++p;
    while (Blank(*p)) ++p;
    const char* end = p;
    while (*end != '\0' && !Blank(*end)) ++end;
    word = std::string_view(p, static_cast<size_t>(end - p));
    return true;
}

std::optional<UINT_PTR> WindowNumber(std::string_view word) {
    UINT_PTR value = 0;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value, 10);
    if (word.empty() || error != std::errc() || stop != end || value == 0) return std::nullopt;
    return value;
}

}  // namespace win32
