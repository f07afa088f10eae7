// The line model of a profile (INI) file: the text cut into lines, each with
// its own ending and its meaning (section header, key=value entry, comment,
// blank), and the section lookups that reading and writing share.
//
// Lines end at "\r\n", "\n" or a "\r" alone, so CRLF, LF and old Mac files
// read alike and every line keeps its own ending when a file is edited. The
// last line may have no ending at all.
#ifndef TOVIK_PLATFORM_KERNEL_PROFILE_LINES_H
#define TOVIK_PLATFORM_KERNEL_PROFILE_LINES_H

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::profile {

enum class LineKind {
    Blank,    // nothing but spaces and tabs
    Comment,  // first non-blank character is ';'
    Section,  // "[name]", anything after the ']' is ignored
    Entry,    // "key=value"
    Other,    // any other text: a key without a value. Lookups find it
              // (and read the default), key lists leave it out.
};

struct Line {
    size_t begin = 0;    // offset of the line's first byte in the text
    size_t length = 0;   // bytes of the line without its ending
    size_t ending = 0;   // bytes of the ending: 0 (end of text), 1 (LF or CR) or 2 (CRLF)
    size_t valueAt = 0;  // Entry: offset where the value starts (after '=' and blanks)
    LineKind kind = LineKind::Blank;
    std::string_view name;   // Section: its name; Entry: its key; Other: its text;
                             // all without blanks
    std::string_view value;  // Entry: the value without surrounding blanks

    size_t End() const { return begin + length + ending; }
};

// A section: the header line and the lines up to the next header.
struct SectionSpan {
    size_t header = 0;       // index of the header line
    size_t end = 0;          // index one past the section's last line
    size_t lastContent = 0;  // index of the last line that is neither blank nor comment
};

// Cuts text into lines. The views in the result point into text.
std::vector<Line> SplitLines(std::string_view text);

// Spaces and tabs: what surrounds names and values without counting.
bool IsBlank(char c);
std::string_view TrimBlanks(std::string_view text);
// Names compare without regard to ASCII case.
bool NamesEqual(std::string_view a, std::string_view b);

// The first section of that name; later sections of the same name are never
// looked at, by reading or by writing.
std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view name);
// True for the lines a key lookup stops at: entries, and lines without '='
// that name the key alone.
bool IsKeyLine(const Line& line);
// The index of the first key line of that key inside the section.
std::optional<size_t> FindKey(const std::vector<Line>& lines, const SectionSpan& section,
                              std::string_view key);

}  // namespace platform::profile

#endif
