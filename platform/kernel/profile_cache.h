// The profile files last read, kept parsed: a file is read and cut into lines
// once, and read again only when its identity (inode, size, modification
// time) shows it changed, or when it had changed too recently for that to
// show. A write replaces the file under a new identity, so the next read
// reads it again.
#ifndef TOVIK_PLATFORM_KERNEL_PROFILE_CACHE_H
#define TOVIK_PLATFORM_KERNEL_PROFILE_CACHE_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/kernel/profile_encoding.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/profile_lines.h"

namespace platform::profile {

// One state of a profile file, parsed, with lookups that cost the same
// whatever the size of the file.
class ParsedProfile {
public:
    ParsedProfile(FileText::State state, std::string bytes);
    ParsedProfile(const ParsedProfile&) = delete;
    ParsedProfile& operator=(const ParsedProfile&) = delete;

    FileText::State State() const { return state_; }
    // The file's bytes, and its text as the engine reads and edits it.
    std::string_view Bytes() const;
    const DecodedFile& Decoded() const { return decoded_; }
    std::string_view Text() const { return decoded_.text; }
    const std::vector<Line>& Lines() const { return lines_; }
    // As FindSection and FindKey on Lines().
    std::optional<SectionSpan> Section(std::string_view name) const;
    std::optional<size_t> Key(const SectionSpan& section, std::string_view key) const;

private:
    FileText::State state_;
    std::string bytes_;  // encoded files only: Bytes() is the text otherwise
    DecodedFile decoded_;
    std::vector<Line> lines_;
    std::unordered_map<std::string, SectionSpan> sections_;  // by folded name: the first
    std::unordered_map<std::string, size_t> keys_;  // by header line and folded key: the first
};

// The file as it is now, from the cache when it has not changed.
std::shared_ptr<const ParsedProfile> LoadProfile(const std::string& hostPath);
// Empties the cache.
void ForgetProfiles();

}  // namespace platform::profile

#endif
