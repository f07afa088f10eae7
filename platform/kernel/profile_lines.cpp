/*
 * Cuts INI text into lines and looks up sections and keys in the result. SplitLines finds each
 * line's bounds and ending, then has Classify set its kind, name and value as views, so the text
 * must outlive the lines. FindSection turns a name into a range of line indexes and FindKey
 * searches that range, so both must be given the same lines.
 */
#include "platform/kernel/profile_lines.h"

#include "platform/kernel/ascii_case.h"

namespace platform::profile {

namespace {

// Fills in what the line means from its text (without the ending).
void Classify(std::string_view text, Line& line) {
    const std::string_view content = text.substr(line.begin, line.length);
    const std::string_view trimmed = TrimBlanks(content);
    if (trimmed.empty()) {
        line.kind = LineKind::Blank;
        return;
    }
    if (trimmed.front() == ';') {
        line.kind = LineKind::Comment;
        return;
    }
    if (trimmed.front() == '[') {
        const size_t close = trimmed.find(']');
        // A '[' with no ']' makes no header: the line falls through, so "[a=b" becomes an entry
        // with the key "[a".
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = TrimBlanks(trimmed.substr(1, close - 1));
            return;
        }
    }
    // Searched in the untrimmed content, so offsets count from line.begin: for " k = v" at begin
    // 10, '=' is at 3, the value at 5, and valueAt becomes 15.
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        line.kind = LineKind::Other;
        line.name = trimmed;
        return;
    }
    line.kind = LineKind::Entry;
    line.name = TrimBlanks(content.substr(0, equals));
    size_t valueAt = equals + 1;
    while (valueAt < content.size() && IsBlank(content[valueAt])) ++valueAt;
    line.valueAt = line.begin + valueAt;
    line.value = TrimBlanks(content.substr(valueAt));
}

}  // namespace

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        Line line;
        line.begin = begin;
        const size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            line.length = text.size() - begin;
            line.ending = 0;
        } else {
            line.length = end - begin;
            // Taken apart, a CRLF would yield an extra blank line.
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            line.ending = crlf ? 2 : 1;
        }
        Classify(text, line);
        // Length or ending is at least 1 here, so the loop always advances.
        begin = line.End();
        lines.push_back(line);
    }
    return lines;
}

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view name) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !NamesEqual(lines[i].name, name)) continue;
        SectionSpan span;
        span.header = i;
        span.lastContent = i;
        size_t j = i + 1;
        // With the header at 4, an entry at 5, a blank at 6, a comment at 7 and the next header at
        // 8, lastContent is 5 and end is 8. Without content, lastContent stays on the header.
        for (; j < lines.size() && lines[j].kind != LineKind::Section; ++j) {
            if (lines[j].kind != LineKind::Blank && lines[j].kind != LineKind::Comment) {
                span.lastContent = j;
            }
        }
        span.end = j;
        return span;
    }
    return std::nullopt;
}

bool IsKeyLine(const Line& line) {
    return line.kind == LineKind::Entry || line.kind == LineKind::Other;
}

std::optional<size_t> FindKey(const std::vector<Line>& lines, const SectionSpan& section,
                              std::string_view key) {
    for (size_t i = section.header + 1; i < section.end; ++i) {
        // Blank and comment lines have empty names, so without IsKeyLine an empty key would match
        // them.
        if (IsKeyLine(lines[i]) && NamesEqual(lines[i].name, key)) return i;
    }
    return std::nullopt;
}

}  // namespace platform::profile
