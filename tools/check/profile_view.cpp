/*
 * Answers questions about one profile file from a parsed copy that the constructor loads. The
 * lookups trim the names they are given, ask that copy for a section's span or a key's line, and
 * turn its 0-based indexes into 1-based line numbers, which leaves 0 free to mean not found.
 */
#include "tools/check/profile_view.h"

namespace check {

using platform::profile::LineKind;
using platform::profile::TrimBlanks;

ProfileView::ProfileView(const std::string& hostPath)
    : file_(platform::profile::LoadProfile(hostPath)) {}

int ProfileView::SectionLine(const std::string& section) const {
    const auto span = file_->Section(TrimBlanks(section));
    return span ? static_cast<int>(span->header) + 1 : 0;
}

int ProfileView::KeyLine(const std::string& section, const std::string& key) const {
    const auto span = file_->Section(TrimBlanks(section));
    if (!span) return 0;
    const auto line = file_->Key(*span, TrimBlanks(key));
    return line ? static_cast<int>(*line) + 1 : 0;
}

std::vector<ProfileView::Entry> ProfileView::Entries(const std::string& section) const {
    std::vector<Entry> entries;
    const auto span = file_->Section(TrimBlanks(section));
    if (!span) return entries;
    const auto& lines = Lines();
    for (size_t i = span->header + 1; i < span->end; ++i) {
        if (lines[i].kind != LineKind::Entry) continue;
        entries.push_back(
            {std::string(lines[i].name), std::string(lines[i].value), static_cast<int>(i) + 1});
    }
    return entries;
}

// A name that heads two sections is listed twice, in file order.
std::vector<std::string> ProfileView::SectionNames() const {
    std::vector<std::string> names;
    for (const auto& line : Lines())
        if (line.kind == LineKind::Section) names.emplace_back(line.name);
    return names;
}

}  // namespace check
