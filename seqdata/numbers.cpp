/*
 * Turns text from the data files into numbers, and brings wider numbers down to 16 bits in two
 * ways: Narrow16 wraps, Clamp16 stops at the limits. No error is reported: text that is not a
 * number reads as 0, just as a written 0 does.
 */
#include "seqdata/numbers.h"

#include <cstdio>

int32_t ParseInt(const Text& text) {
    int i = 0;
    while (i < text.Len && text.Chars[i] == ' ') ++i;
    bool negative = false;
    if (i < text.Len && (text.Chars[i] == '+' || text.Chars[i] == '-')) {
        negative = text.Chars[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.Len && text.Chars[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= text.Len) return 0;
    // The magnitude may reach 2^31 for the most negative value.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    for (; i < text.Len; ++i) {
        char c = text.Chars[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return 0;
        }
        value = value * base + digit;
        // Checked after each digit, so value is at most 2^31 before the next multiplication and
        // cannot overflow its 64 bits.
        if (value > limit) return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

Text TwoDigits(uint16_t n) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02u", static_cast<unsigned>(n));
    return MakeText(digits);
}

int16_t Narrow16(int32_t value) {
    // 65535 gives -1 and 40000 gives -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

int16_t Clamp16(long value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(value);
}
