/*
 * Builds Texts by value through Append, which drops the characters past MaxTextLength and keeps
 * Len and the closing NUL in step.
 */
#include "seqdata/text.h"

#include <cstring>

namespace {

void Append(Text& text, const char* chars, size_t count) {
    size_t room = static_cast<size_t>(MaxTextLength) - text.Len;
    if (count > room) count = room;
    std::memcpy(text.Chars + text.Len, chars, count);
    text.Len = static_cast<unsigned char>(text.Len + count);
    text.Chars[text.Len] = '\0';
}

}  // namespace

Text MakeText(const char* chars) {
    Text text;
    text.Len = 0;
    text.Chars[0] = '\0';
    // A null pointer gives the empty Text here; Join and TextEquals need a real string.
    if (chars) Append(text, chars, std::strlen(chars));
    return text;
}

Text Join(const Text& first, const Text& second) {
    Text text = first;
    Append(text, second.Chars, second.Len);
    return text;
}

Text Join(const Text& first, const char* second) {
    Text text = first;
    Append(text, second, std::strlen(second));
    return text;
}

bool TextEquals(const Text& text, const char* chars) {
    // The lengths are compared first, so memcmp stays inside both strings.
    return std::strlen(chars) == text.Len && std::memcmp(text.Chars, chars, text.Len) == 0;
}
