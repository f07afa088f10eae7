// A profile file as the platform's profile reader sees it, line by line, so
// that the checker can point at the line a value came from. It uses the
// platform's own line model: what it calls a section, a key or a comment is
// what the saver's reads call one.
#ifndef TOVIK_TOOLS_CHECK_PROFILE_VIEW_H
#define TOVIK_TOOLS_CHECK_PROFILE_VIEW_H

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/profile_lines.h"

namespace check {

class ProfileView {
public:
    explicit ProfileView(const std::string& hostPath);

    bool Exists() const { return exists_; }
    const std::string& Text() const { return *text_; }
    const std::vector<platform::profile::Line>& Lines() const { return lines_; }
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
    bool exists_ = false;
    std::unique_ptr<std::string> text_;  // the lines point into it
    std::vector<platform::profile::Line> lines_;
};

}  // namespace check

#endif
