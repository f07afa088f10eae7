#include "tools/check/profile_view.h"

#include "platform/kernel/profile_encoding.h"
#include "platform/kernel/profile_file.h"

namespace check {

using platform::profile::LineKind;

ProfileView::ProfileView(const std::string& hostPath) : text_(std::make_unique<std::string>()) {
    platform::profile::FileText file = platform::profile::ReadWholeFile(hostPath);
    exists_ = file.state == platform::profile::FileText::State::Read;
    // The text as the profile reader sees it: a file with a byte-order mark
    // (UTF-8, UTF-16) decoded into the program's text first.
    if (exists_) *text_ = platform::profile::DecodeFile(file.text).text;
    lines_ = platform::profile::SplitLines(*text_);
}

int ProfileView::SectionLine(const std::string& section) const {
    auto span = platform::profile::FindSection(lines_, platform::profile::TrimBlanks(section));
    return span ? static_cast<int>(span->header) + 1 : 0;
}

int ProfileView::KeyLine(const std::string& section, const std::string& key) const {
    auto span = platform::profile::FindSection(lines_, platform::profile::TrimBlanks(section));
    if (!span) return 0;
    auto line = platform::profile::FindKey(lines_, *span, platform::profile::TrimBlanks(key));
    return line ? static_cast<int>(*line) + 1 : 0;
}

std::vector<ProfileView::Entry> ProfileView::Entries(const std::string& section) const {
    std::vector<Entry> entries;
    auto span = platform::profile::FindSection(lines_, platform::profile::TrimBlanks(section));
    if (!span) return entries;
    for (size_t i = span->header + 1; i < span->end; ++i) {
        if (lines_[i].kind != LineKind::Entry) continue;
        entries.push_back(
            {std::string(lines_[i].name), std::string(lines_[i].value), static_cast<int>(i) + 1});
    }
    return entries;
}

std::vector<std::string> ProfileView::SectionNames() const {
    std::vector<std::string> names;
    for (const auto& line : lines_)
        if (line.kind == LineKind::Section) names.emplace_back(line.name);
    return names;
}

}  // namespace check
