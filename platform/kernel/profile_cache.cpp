/*
 * Loads INI-style files as parsed, read-only profiles and avoids parsing them again while they
 * stay the same. A lookup by name tries the live holds first, newest first, then goes through the
 * host path to a small cache, and reads the file only when the cached copy cannot be relied on.
 * Parsing splits the text into lines and builds two hash indexes, one of sections and one of keys,
 * which answer the later lookups. Profiles are shared, so one dropped from the cache lives on
 * while a caller or a hold keeps it.
 */
#include "platform/kernel/profile_cache.h"

#include "platform/kernel/kernel.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace platform::profile {

namespace {

// The settings file and the sequence file the saver reads in turn.
constexpr size_t kCachedFiles = 2;

// One cached file. While settled is false a matching identity is not enough, and LoadProfile reads
// the file again.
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

// Forgetting the path first keeps one entry for each path. With A and B cached, remembering C
// leaves C and A.
void Remember(Entry entry) {
    Forget(entry.path);
    auto& cache = Cache();
    cache.insert(cache.begin(), std::move(entry));
    if (cache.size() > kCachedFiles) cache.pop_back();
}

// The held files, each name with its holds, the last taken at the back.
std::vector<std::pair<std::string, std::shared_ptr<const ParsedProfile>>>& Holds() {
    static std::vector<std::pair<std::string, std::shared_ptr<const ParsedProfile>>> holds;
    return holds;
}

// A failed read still gives a profile, never null: the state tells the failure. LoadProfile does
// not cache it.
std::shared_ptr<const ParsedProfile> Unread(FileText::State state) {
    return std::make_shared<const ParsedProfile>(state, std::string());
}

}  // namespace

// The table never grows later, so count must cover every Add: a full table would leave a probe no
// empty slot to end on. A count of 9 gives 32 slots; the power of two lets mask_ wrap the index.
void NameIndex::Reserve(size_t count) {
    // At most half full, so that a probe ends soon.
    size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
}

uint64_t NameIndex::Hash(std::string_view name, uint64_t salt) {
    uint64_t hash = 14695981039346656037ull ^ (salt * 0x9E3779B97F4A7C15ull);
    for (char c : name) {
        // Folded as NamesEqual compares: A-Z alone.
        hash ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        hash *= 1099511628211ull;
    }
    // The low bits pick the slot: every bit of the name reaches them.
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 29;
    return hash;
}

// Probes slot by slot from the hash. An entry that same accepts stays and the new one is dropped,
// so the first of equal names wins.
template <class Same>
void NameIndex::Add(uint64_t hash, size_t value, size_t tag, Same same) {
    for (size_t i = static_cast<size_t>(hash) & mask_;; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        if (slot.value == kEmpty) {
            slot = Slot{hash, value, tag};
            return;
        }
        if (slot.hash == hash && same(slot.value, slot.tag)) return;
    }
}

template <class Same>
std::optional<size_t> NameIndex::Find(uint64_t hash, Same same) const {
    if (slots_.empty()) return std::nullopt;
    for (size_t i = static_cast<size_t>(hash) & mask_;; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        // Nothing is ever removed, so the name would have been put here at the latest.
        if (slot.value == kEmpty) return std::nullopt;
        if (slot.hash == hash && same(slot.value, slot.tag)) return slot.value;
    }
}

ParsedProfile::ParsedProfile(FileText::State state, std::string bytes) : state_(state) {
    // Plain bytes are the text itself: the file is held once.
    if (HasByteOrderMark(bytes)) {
        decoded_ = DecodeFile(bytes);
        bytes_ = std::move(bytes);
    } else {
        decoded_.text = std::move(bytes);
    }
    lines_ = SplitLines(decoded_.text);

    // Every section, and the first of each name in the index; then the keys
    // of the indexed sections.
    std::vector<SectionSpan> spans;
    // Lines "[a]", "k=1", blank, "[b]" give a the header 0, lastContent 1 and end 3, which is
    // exclusive. Lines before the first header belong to no section.
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section) {
            if (!spans.empty()) spans.back().end = i;
            SectionSpan span;
            span.header = i;
            span.lastContent = i;
            span.end = lines_.size();
            spans.push_back(span);
        } else if (!spans.empty() && lines_[i].kind != LineKind::Blank &&
                   lines_[i].kind != LineKind::Comment) {
            spans.back().lastContent = i;
        }
    }
    sections_.Reserve(spans.size());
    // Lines that are not headers bound the number of keys.
    keys_.Reserve(lines_.size() - spans.size());
    for (const SectionSpan& span : spans) {
        const std::string_view name = lines_[span.header].name;
        bool first = true;
        // The value is the index the span gets when pushed below. Add returns nothing, so the
        // callback also notes whether the name was already there.
        sections_.Add(NameIndex::Hash(name, 0), spans_.size(), 0, [&](size_t known, size_t) {
            first = !NamesEqual(lines_[spans_[known].header].name, name);
            return !first;
        });
        if (!first) continue;
        spans_.push_back(span);
        for (size_t i = span.header + 1; i < span.end; ++i) {
            if (!IsKeyLine(lines_[i])) continue;
            const std::string_view key = lines_[i].name;
            // The header line salts the hash and is the tag too, so the same key in two sections
            // stays apart even if the hashes collide.
            keys_.Add(NameIndex::Hash(key, span.header + 1), i, span.header,
                      [&](size_t known, size_t header) {
                          return header == span.header && NamesEqual(lines_[known].name, key);
                      });
        }
    }
}

std::string_view ParsedProfile::Bytes() const {
    return decoded_.encoding == Encoding::Bytes ? std::string_view(decoded_.text)
                                                : std::string_view(bytes_);
}

std::optional<SectionSpan> ParsedProfile::Section(std::string_view name) const {
    const auto found = sections_.Find(NameIndex::Hash(name, 0), [&](size_t known, size_t) {
        return NamesEqual(lines_[spans_[known].header].name, name);
    });
    if (!found) return std::nullopt;
    return spans_[*found];
}

// The section must come from this same profile, since its header line number is part of the
// lookup.
std::optional<size_t> ParsedProfile::Key(const SectionSpan& section, std::string_view key) const {
    return keys_.Find(NameIndex::Hash(key, section.header + 1), [&](size_t known, size_t header) {
        return header == section.header && NamesEqual(lines_[known].name, key);
    });
}

std::shared_ptr<const ParsedProfile> LoadProfile(const std::string& hostPath) {
    Entry* cached = nullptr;
    for (Entry& entry : Cache()) {
        if (entry.path == hostPath) cached = &entry;
    }
    if (cached != nullptr && cached->settled) {
        const std::optional<host::FileStatus> info = host::StatusAt(hostPath);
        if (info && info->kind == host::FileKind::File &&
            FileIdentity::Of(*info) == cached->identity) {
            // A hit leaves the cache order as it is; only a read moves an entry to the front.
            return cached->profile;
        }
    }

    FileText file = ReadWholeFile(hostPath);
    if (file.state != FileText::State::Read) {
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

// Holds are untouched: a held name goes on giving its held profile.
void ForgetProfiles() {
    Cache().clear();
}

// Holds match the name exactly as written, before any path lookup.
std::shared_ptr<const ParsedProfile> LoadNamedProfile(const char* name) {
    const auto& holds = Holds();
    for (auto it = holds.rbegin(); it != holds.rend(); ++it)
        if (it->first == name) return it->second;
    return LoadProfile(HostPath(name));
}

// A nested hold of the same name takes the outer hold's profile, so both see the same content even
// if the file changes between them.
HeldProfile::HeldProfile(const char* name) : name_(name), profile_(LoadNamedProfile(name)) {
    Holds().emplace_back(name_, profile_);
}

HeldProfile::~HeldProfile() {
    auto& holds = Holds();
    for (auto it = holds.rbegin(); it != holds.rend(); ++it) {
        if (it->first == name_ && it->second == profile_) {
            // The base of a reverse iterator lies one past its element, so the next one's base is
            // the element itself.
            holds.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace platform::profile
