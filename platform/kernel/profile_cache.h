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
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/kernel/profile_encoding.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/profile_lines.h"

namespace platform::profile {

// Line numbers found by a hash of a name, without regard to ASCII case: the
// names stay in the parsed text, so the index holds no string of its own and
// is built in one pass over the lines, with one allocation.
class NameIndex {
public:
    // Room for `count` entries.
    void Reserve(size_t count);
    // The hash of a name (folded to lower case), mixed with `salt`.
    static uint64_t Hash(std::string_view name, uint64_t salt);
    // Adds value under hash unless an entry that `same` takes for the same
    // name is there already: the first of a name stays.
    template <class Same>
    void Add(uint64_t hash, size_t value, size_t tag, Same same);
    // The value of the entry of hash that `same` takes for the name sought.
    template <class Same>
    std::optional<size_t> Find(uint64_t hash, Same same) const;

private:
    static constexpr size_t kEmpty = static_cast<size_t>(-1);
    struct Slot {
        uint64_t hash = 0;
        size_t value = kEmpty;
        size_t tag = 0;  // what `same` compares besides the name (a key's section)
    };
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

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
    std::vector<SectionSpan> spans_;  // the first section of each name
    NameIndex sections_;              // spans_ by name
    NameIndex keys_;                  // key lines of those sections by section and key: the first
};

// The file as it is now, from the cache when it has not changed; while the
// file is held (HeldProfile), the state it was held in.
std::shared_ptr<const ParsedProfile> LoadProfile(const std::string& hostPath);
// The file a program's name (as GetPrivateProfileString is given it) reads:
// a held one without looking for it again, else LoadProfile(HostPath(name)).
std::shared_ptr<const ParsedProfile> LoadNamedProfile(const char* name);
// Empties the cache; held files stay held.
void ForgetProfiles();

// While one lives, every read of the file by the program's name for it
// answers from the state the file had when it was taken, without looking at
// the disk again, not even for the file the name leads to: also across a
// fresh start of the platform (ForgetProfiles). For a reader that starts the
// saver afresh many times over one file and must see one state of it (the
// checker loads each effect of a sequence in a platform of its own): a
// sequence of 100,000 effects is then read and parsed once, not once for
// each effect. Writes are not for held files: a held file's readers do not
// see them. Holds of one path nest; the last one taken counts.
class HeldProfile {
public:
    explicit HeldProfile(const char* name);
    ~HeldProfile();
    HeldProfile(const HeldProfile&) = delete;
    HeldProfile& operator=(const HeldProfile&) = delete;

    const ParsedProfile& Profile() const { return *profile_; }
    std::shared_ptr<const ParsedProfile> Shared() const { return profile_; }

private:
    std::string name_;
    std::shared_ptr<const ParsedProfile> profile_;
};

}  // namespace platform::profile

#endif
