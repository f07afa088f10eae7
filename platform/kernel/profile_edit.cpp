#include "platform/kernel/profile_edit.h"

#include <vector>

#include "platform/kernel/profile_lines.h"

namespace platform::profile {

namespace {

// New lines follow the file's first line ending. A file with no line ending
// yet gets CRLF, as a new file does, so files stay shareable with the
// original platform's tools.
std::string_view NewLineEnding(std::string_view text, const std::vector<Line>& lines) {
    if (lines.empty() || lines.front().ending == 0) return "\r\n";
    return text.substr(lines.front().begin + lines.front().length, lines.front().ending);
}

// Inserts whole lines after lines[index]. A line without an ending (the last
// of the text) first gets one, so the new lines do not run on from it.
std::string InsertAfter(std::string_view text, const std::vector<Line>& lines, size_t index,
                        std::string_view newLines, std::string_view eol) {
    const Line& line = lines[index];
    std::string out(text.substr(0, line.End()));
    if (line.ending == 0) out += eol;
    out += newLines;
    out += text.substr(line.End());
    return out;
}

std::string Cut(std::string_view text, size_t from, size_t to) {
    std::string out(text.substr(0, from));
    out += text.substr(to);
    return out;
}

}  // namespace

std::string SetEntry(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
    const std::vector<Line> lines = SplitLines(text);
    const std::string_view eol = NewLineEnding(text, lines);
    const std::string entry = std::string(key) + "=" + std::string(value) + std::string(eol);

    const auto span = FindSection(lines, section);
    if (!span) {
        std::string out(text);
        if (!lines.empty() && lines.back().ending == 0) out += eol;
        out.append("[").append(section).append("]").append(eol).append(entry);
        return out;
    }
    if (const auto found = FindKey(lines, *span, key)) {
        const Line& line = lines[*found];
        std::string out;
        if (line.kind == LineKind::Entry) {
            out = text.substr(0, line.valueAt);
        } else {
            // A key without '=' gets one right after its name.
            const auto nameEnd =
                static_cast<size_t>(line.name.data() - text.data()) + line.name.size();
            out = text.substr(0, nameEnd);
            out += '=';
        }
        out += value;
        out += text.substr(line.begin + line.length);
        return out;
    }
    return InsertAfter(text, lines, span->lastContent, entry, eol);
}

std::string DeleteEntry(std::string_view text, std::string_view section, std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    const auto span = FindSection(lines, section);
    if (!span) return std::string(text);
    const auto found = FindKey(lines, *span, key);
    if (!found) return std::string(text);
    return Cut(text, lines[*found].begin, lines[*found].End());
}

std::string DeleteSection(std::string_view text, std::string_view section) {
    const std::vector<Line> lines = SplitLines(text);
    const auto span = FindSection(lines, section);
    if (!span) return std::string(text);
    return Cut(text, lines[span->header].begin, lines[span->lastContent].End());
}

}  // namespace platform::profile
