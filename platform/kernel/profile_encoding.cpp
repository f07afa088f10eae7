#include "platform/kernel/profile_encoding.h"

#include "platform/kernel/charset.h"
#include "platform/kernel/profile_lines.h"

namespace platform::profile {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

size_t MarkSize(Encoding encoding) {
    return encoding == Encoding::Utf8 ? 3 : encoding == Encoding::Bytes ? 0 : 2;
}

size_t UnitSize(Encoding encoding) {
    return encoding == Encoding::Utf8 ? 1 : 2;
}

Encoding EncodingOf(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return Encoding::Utf8;
    if (bytes.substr(0, 2) == "\xFF\xFE") return Encoding::Utf16Le;
    if (bytes.substr(0, 2) == "\xFE\xFF") return Encoding::Utf16Be;
    return Encoding::Bytes;
}

char16_t Unit(std::string_view bytes, size_t at, Encoding encoding) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return encoding == Encoding::Utf16Le ? static_cast<char16_t>(first | (second << 8))
                                         : static_cast<char16_t>((first << 8) | second);
}

std::string Utf16ToUtf8(std::string_view bytes, Encoding encoding) {
    std::string out;
    const size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = Unit(bytes, 2 * i, encoding);
        char32_t c = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char16_t low = Unit(bytes, 2 * (i + 1), encoding);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((static_cast<char32_t>(unit - 0xD800) << 10) | (low - 0xDC00));
                ++i;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = kReplacement;  // a surrogate without its pair
        AppendUtf8(out, c);
    }
    return out;
}

void AppendUnit(std::string& out, char32_t unit, Encoding encoding) {
    const auto high = static_cast<char>((unit >> 8) & 0xFF);
    const auto low = static_cast<char>(unit & 0xFF);
    if (encoding == Encoding::Utf16Le) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

// The program's text as the file's encoding writes it.
std::string Encode(std::string_view text, Encoding encoding) {
    std::string utf8 = ToUtf8(text);
    if (encoding == Encoding::Utf8) return utf8;
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        // ToUtf8 makes nothing but well-formed sequences.
        const Utf8Char c = DecodeUtf8(std::string_view(utf8).substr(i));
        i += c.length;
        if (c.code >= 0x10000) {
            AppendUnit(out, 0xD800 + ((c.code - 0x10000) >> 10), encoding);
            AppendUnit(out, 0xDC00 + ((c.code - 0x10000) & 0x3FF), encoding);
        } else {
            AppendUnit(out, c.code, encoding);
        }
    }
    return out;
}

// One line of the file (its ending included) as the program's text.
std::string DecodeLine(std::string_view bytes, Encoding encoding) {
    std::string utf8 =
        encoding == Encoding::Utf8 ? std::string(bytes) : Utf16ToUtf8(bytes, encoding);
    std::string text = Utf8ToWindows1252(utf8);
    if (ToUtf8(text) != utf8) return utf8;
    return text;
}

bool IsLineBreak(std::string_view bytes, size_t at, Encoding encoding, char which) {
    return encoding == Encoding::Utf8 ? bytes[at] == which
                                      : Unit(bytes, at, encoding) == static_cast<char16_t>(which);
}

}  // namespace

DecodedFile DecodeFile(std::string_view bytes) {
    DecodedFile file;
    file.encoding = EncodingOf(bytes);
    if (file.encoding == Encoding::Bytes) {
        file.text = bytes;
        return file;
    }
    const size_t unit = UnitSize(file.encoding);
    // Whole units only: an odd byte at the end of a UTF-16 file is no text.
    const size_t end = bytes.size() - (bytes.size() - MarkSize(file.encoding)) % unit;
    size_t begin = MarkSize(file.encoding);
    while (begin < end) {
        size_t at = begin;
        while (at < end && !IsLineBreak(bytes, at, file.encoding, '\r') &&
               !IsLineBreak(bytes, at, file.encoding, '\n')) {
            at += unit;
        }
        if (at < end) {
            const bool cr = IsLineBreak(bytes, at, file.encoding, '\r');
            at += unit;
            if (cr && at < end && IsLineBreak(bytes, at, file.encoding, '\n')) at += unit;
        }
        file.lineStarts.push_back(begin);
        file.text += DecodeLine(bytes.substr(begin, at - begin), file.encoding);
        begin = at;
    }
    // The text ends where the whole units end: an edit at the end goes before
    // a stray odd byte, which stays last, rather than after it, where every
    // unit written would be read one byte off.
    file.lineStarts.push_back(end);
    return file;
}

bool HasByteOrderMark(std::string_view bytes) {
    return EncodingOf(bytes) != Encoding::Bytes;
}

std::string EncodeFile(const DecodedFile& old, std::string_view oldBytes,
                       std::string_view newText) {
    if (old.encoding == Encoding::Bytes) return std::string(newText);
    const std::vector<Line> before = SplitLines(old.text);
    const std::vector<Line> after = SplitLines(newText);
    const auto lineText = [](std::string_view text, const Line& line) {
        return text.substr(line.begin, line.End() - line.begin);
    };
    const size_t shorter = before.size() < after.size() ? before.size() : after.size();
    size_t head = 0;
    while (head < shorter && lineText(old.text, before[head]) == lineText(newText, after[head])) {
        ++head;
    }
    // A last line without an ending that the edit only ended (to add a line
    // after it) keeps its bytes too: encoded afresh, bytes that are not
    // well-formed UTF-8 would read back as other characters.
    size_t keptUpTo = old.lineStarts[head];
    size_t from = head < after.size() ? after[head].begin : newText.size();
    if (head < shorter && head + 1 == before.size() && before[head].ending == 0 &&
        after[head].length == before[head].length &&
        old.text.substr(before[head].begin, before[head].length) ==
            newText.substr(after[head].begin, after[head].length)) {
        keptUpTo = old.lineStarts[head + 1];
        from = after[head].begin + after[head].length;
        ++head;
    }
    size_t tail = 0;
    while (tail < shorter - head && lineText(old.text, before[before.size() - 1 - tail]) ==
                                        lineText(newText, after[after.size() - 1 - tail])) {
        ++tail;
    }
    const size_t to =
        after.size() - tail < after.size() ? after[after.size() - tail].begin : newText.size();
    std::string out(oldBytes.substr(0, keptUpTo));
    out += Encode(newText.substr(from, to - from), old.encoding);
    out += oldBytes.substr(old.lineStarts[before.size() - tail]);
    return out;
}

}  // namespace platform::profile
