// A profile file as the platform's profile reader sees it, line by line, so
// that the checker can point at the line a value came from. It is the
// platform's own parsed file, with its indexes: what it calls a section, a
// key or a comment is what the saver's reads call one, and each lookup costs
// the same whatever the size of the file.
#ifndef TOVIK_TOOLS_CHECK_PROFILE_VIEW_H
#define TOVIK_TOOLS_CHECK_PROFILE_VIEW_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/profile_cache.h"
#include "platform/kernel/profile_lines.h"

namespace check {

class ProfileView {
public:
    explicit ProfileView(const std::string& hostPath);

    bool Exists() const { return file_->State() == platform::profile::FileText::State::Read; }
    // Larger than the platform reads (platform::profile::kMaxProfileBytes).
    bool TooLarge() const { return file_->State() == platform::profile::FileText::State::TooLarge; }
    std::string_view Text() const { return file_->Text(); }
    const std::vector<platform::profile::Line>& Lines() const { return file_->Lines(); }
    // 1-based line of the first section of that name, 0 when there is none.
    int SectionLine(const std::string& section) const;
    // 1-based line of the key the platform reads for section and key, 0 when
    // there is none.
    int KeyLine(const std::string& section, const std::string& key) const;
    // The keys of the section the platform reads (its first of that name),
    // each with its line, in file order.
    struct Entry {
        std::string key;
        std::string value;
        int line = 0;
    };
    std::vector<Entry> Entries(const std::string& section) const;
    std::vector<std::string> SectionNames() const;

private:
    std::shared_ptr<const platform::profile::ParsedProfile> file_;
};

}  // namespace check

#endif
