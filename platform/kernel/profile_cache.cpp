/*
 * Turns a path into a parsed, read-only profile shared through shared_ptr, keeping the last few
 * parses in a small list. LoadProfile first tries to prove by stat alone that a settled entry
 * still matches; failing that it reads the file, and reuses the old parse if the bytes are equal.
 * ParsedProfile does its work in the constructor: decode, split into lines, then index sections
 * and keys by folded name, so that Section and Key are single hash lookups.
 */
#include "platform/kernel/profile_cache.h"

#include <sys/stat.h>

#include <cstring>
#include <utility>

namespace platform::profile {

namespace {

// The settings file and the sequence file the saver reads in turn.
constexpr size_t kCachedFiles = 2;

// Folds only A to Z, the same rule as NamesEqual, so that a lookup here and a line-by-line search
// agree on which names match.
std::string Folded(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A key's entry in the index: the section's header line, then the key.
std::string KeyIndex(size_t header, std::string_view key) {
    // The header index goes in as raw bytes of fixed width, so the key needs no separator and
    // equal keys in different sections cannot collide.
    std::string out(sizeof header, '\0');
    std::memcpy(out.data(), &header, sizeof header);
    out += Folded(key);
    return out;
}

struct Entry {
    std::string path;
    FileIdentity identity;
    bool settled = false;
    std::shared_ptr<const ParsedProfile> profile;
};

// Most recently used first.
std::vector<Entry>& Cache() {
    static std::vector<Entry> cache;
    return cache;
}

void Forget(const std::string& path) {
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->path == path) {
            cache.erase(it);
            return;
        }
    }
}

// Dropping the old entry first keeps at most one per path; the entry at the back goes when the
// list grows past its limit.
void Remember(Entry entry) {
    Forget(entry.path);
    auto& cache = Cache();
    cache.insert(cache.begin(), std::move(entry));
    if (cache.size() > kCachedFiles) cache.pop_back();
}

std::shared_ptr<const ParsedProfile> Unread(FileText::State state) {
    return std::make_shared<const ParsedProfile>(state, std::string());
}

}  // namespace

ParsedProfile::ParsedProfile(FileText::State state, std::string bytes) : state_(state) {
    // Plain bytes are the text itself: the file is held once.
    if (HasByteOrderMark(bytes)) {
        decoded_ = DecodeFile(bytes);
        bytes_ = std::move(bytes);
    } else {
        decoded_.text = std::move(bytes);
    }
    // The names and values in lines_ are views into decoded_.text, so the text must be in its
    // final place by now and stay unchanged. That is also why copying is deleted.
    lines_ = SplitLines(decoded_.text);

    // Every section, and the first of each name in the index; then the keys
    // of the indexed sections.
    std::vector<SectionSpan> spans;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section) {
            if (!spans.empty()) spans.back().end = i;
            SectionSpan span;
            span.header = i;
            span.lastContent = i;
            // Holds for the last section; an earlier one gets its end when the next header turns
            // up. With headers at 0 and 3, the first span ends at 3.
            span.end = lines_.size();
            spans.push_back(span);
        } else if (!spans.empty() && lines_[i].kind != LineKind::Blank &&
                   lines_[i].kind != LineKind::Comment) {
            spans.back().lastContent = i;
        }
    }
    sections_.reserve(spans.size());
    keys_.reserve(lines_.size() - spans.size());
    for (const SectionSpan& span : spans) {
        // A repeated section name fails to insert, and its keys are skipped with it, as
        // FindSection would never reach them.
        if (!sections_.emplace(Folded(lines_[span.header].name), span).second) continue;
        for (size_t i = span.header + 1; i < span.end; ++i) {
            if (IsKeyLine(lines_[i])) keys_.emplace(KeyIndex(span.header, lines_[i].name), i);
        }
    }
}

std::string_view ParsedProfile::Bytes() const {
    return decoded_.encoding == Encoding::Bytes ? std::string_view(decoded_.text)
                                                : std::string_view(bytes_);
}

std::optional<SectionSpan> ParsedProfile::Section(std::string_view name) const {
    const auto found = sections_.find(Folded(name));
    if (found == sections_.end()) return std::nullopt;
    return found->second;
}

std::optional<size_t> ParsedProfile::Key(const SectionSpan& section, std::string_view key) const {
    const auto found = keys_.find(KeyIndex(section.header, key));
    if (found == keys_.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<const ParsedProfile> LoadProfile(const std::string& hostPath) {
    Entry* cached = nullptr;
    for (Entry& entry : Cache()) {
        if (entry.path == hostPath) cached = &entry;
    }
    if (cached != nullptr && cached->settled) {
        struct stat info {};
        if (::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            FileIdentity::Of(info) == cached->identity) {
            return cached->profile;
        }
    }

    FileText file = ReadWholeFile(hostPath);
    if (file.state != FileText::State::Read) {
        // Erasing the entry leaves cached dangling, so nothing may use it after this. The failure
        // itself is not stored: the next call tries the file again.
        Forget(hostPath);
        return Unread(file.state);
    }
    Entry entry;
    entry.path = hostPath;
    entry.identity = file.identity;
    entry.settled = file.settled;
    // A file read again only because it had changed recently is often the
    // same as before: its parsed form is kept.
    if (cached != nullptr && cached->profile->Bytes() == file.text) {
        entry.profile = cached->profile;
    } else {
        entry.profile =
            std::make_shared<const ParsedProfile>(FileText::State::Read, std::move(file.text));
    }
    auto profile = entry.profile;
    Remember(std::move(entry));
    return profile;
}

void ForgetProfiles() {
    Cache().clear();
}

}  // namespace platform::profile
