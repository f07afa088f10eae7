/*
 * Splits a line into bar-separated fields, one per call; an empty field and a used-up line both
 * give empty text.
 */
#include "seqdata/fields.h"

#include <cstring>

Text NextField(Text& line) {
    Text field = MakeText("");
    if (line.Len == 0) return field;
    const char* bar = static_cast<const char*>(std::memchr(line.Chars, '|', line.Len));
    if (!bar) {
        field = line;
        line = MakeText("");
        return field;
    }
    int p = static_cast<int>(bar - line.Chars);
    std::memcpy(field.Chars, line.Chars, static_cast<size_t>(p));
    field.Len = static_cast<unsigned char>(p);
    field.Chars[p] = '\0';
    // Successive calls on "a||b" give "a", "" and "b".
    line = MakeText(line.Chars + p + 1);
    return field;
}
