#include "platform/kernel/folder_index.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_file.h"

namespace platform {

namespace {

// The folders last looked in: the sequence folder and its sub-folders, the
// program's folder and the user's, with room to spare.
constexpr size_t kIndexedFolders = 16;

// Folds the case of ASCII letters and of the letters of Latin-1 and
// Windows-1252 (À-Þ, Š, Œ, Ž, Ÿ), reading the name as UTF-8. Bytes that do not
// form those letters are kept, so names that are not UTF-8 still compare
// byte for byte.
std::string FoldCase(std::string_view name) {
    std::string out(name);
    for (size_t i = 0; i < out.size(); ++i) {
        auto b = static_cast<unsigned char>(out[i]);
        if (b >= 'A' && b <= 'Z') {
            out[i] = static_cast<char>(b + ('a' - 'A'));
        } else if ((b == 0xC3 || b == 0xC5) && i + 1 < out.size()) {
            auto& next = out[i + 1];
            auto c = static_cast<unsigned char>(next);
            if (b == 0xC3 && c >= 0x80 && c <= 0x9E && c != 0x97) {  // À-Þ but not ×
                next = static_cast<char>(c + 0x20);
            } else if (b == 0xC5 && (c == 0xA0 || c == 0x92 || c == 0xBD)) {  // Š Œ Ž
                next = static_cast<char>(c + 1);
            } else if (b == 0xC5 && c == 0xB8) {  // Ÿ (U+0178) folds to ÿ (U+00FF)
                out[i] = static_cast<char>(0xC3);
                next = static_cast<char>(0xBF);
            }
            if (c >= 0x80 && c <= 0xBF) ++i;  // a letter's second byte is done
        }
    }
    return out;
}

// A folder's names, each with its folded form, sorted by folded form and
// then by name.
struct FolderIndex {
    std::string folder;
    profile::FileIdentity identity;
    bool settled = false;
    std::vector<std::pair<std::string, std::string>> names;  // folded, as on the disk
};

// Most recently used first.
std::vector<FolderIndex>& Indexes() {
    static std::vector<FolderIndex> indexes;
    return indexes;
}

// Lists the folder afresh; false when it cannot be read.
bool List(FolderIndex& index, const host::FileStatus& info) {
    // The identity is taken before the listing: a change made while it runs
    // shows at the next look.
    const profile::FileIdentity identity = profile::FileIdentity::Of(info);
    std::optional<std::vector<std::string>> names = host::FolderNames(index.folder);
    if (!names) return false;
    index.identity = identity;
    index.settled = profile::SettledNow(index.identity);
    index.names.clear();
    for (std::string& name : *names) index.names.emplace_back(FoldCase(name), std::move(name));
    std::sort(index.names.begin(), index.names.end());
    return true;
}

// The folder's index, listed again when the folder changed; nullptr when it
// cannot be read.
FolderIndex* IndexOf(const std::string& folder) {
    const std::optional<host::FileStatus> info = host::StatusAt(folder);
    if (!info || info->kind != host::FileKind::Folder) return nullptr;
    auto& indexes = Indexes();
    auto found = std::find_if(indexes.begin(), indexes.end(),
                              [&](const FolderIndex& index) { return index.folder == folder; });
    if (found == indexes.end()) {
        FolderIndex fresh;
        fresh.folder = folder;
        indexes.insert(indexes.begin(), std::move(fresh));
        if (indexes.size() > kIndexedFolders) indexes.pop_back();
        found = indexes.begin();
        if (!List(*found, *info)) {
            indexes.erase(found);
            return nullptr;
        }
    } else {
        if (found != indexes.begin()) std::rotate(indexes.begin(), found, found + 1);
        found = indexes.begin();
        if (!(profile::FileIdentity::Of(*info) == found->identity) && !List(*found, *info)) {
            indexes.erase(found);
            return nullptr;
        }
    }
    return &*found;
}

std::optional<std::string> Lookup(const FolderIndex& index, const std::string& wanted,
                                  bool folderWanted) {
    auto at = std::lower_bound(
        index.names.begin(), index.names.end(), wanted,
        [](const auto& entry, const std::string& key) { return entry.first < key; });
    for (; at != index.names.end() && at->first == wanted; ++at) {
        if (!folderWanted || IsFolder(index.folder + "/" + at->second)) return at->second;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindFolded(const std::string& folder, std::string_view name,
                                      bool folderWanted) {
    FolderIndex* index = IndexOf(folder);
    if (index == nullptr) return std::nullopt;
    const std::string wanted = FoldCase(name);
    std::optional<std::string> match = Lookup(*index, wanted, folderWanted);
    if (match && PathExists(folder + "/" + *match)) return match;
    // A folder changed within its clock's tick may have changed again since
    // without its time moving: a name not found, or found but gone, is
    // looked for afresh.
    if (index->settled && !match) return std::nullopt;
    const std::optional<host::FileStatus> info = host::StatusAt(folder);
    if (!info || !List(*index, *info)) return std::nullopt;
    return Lookup(*index, wanted, folderWanted);
}

namespace {

int gKeepers = 0;  // FolderIndexesKept alive

}  // namespace

void ForgetFolderIndexes() {
    if (gKeepers == 0) Indexes().clear();
}

FolderIndexesKept::FolderIndexesKept() {
    ++gKeepers;
}

FolderIndexesKept::~FolderIndexesKept() {
    --gKeepers;
}

}  // namespace platform
