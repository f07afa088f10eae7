// The program's file names as the host needs them. The program and its data
// were made for a file system that ignores case and separates folders with
// "\": a sequence may say FRAME01.BMP where the disk holds frame01.bmp.
#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/kernel/charset.h"
#include "platform/kernel/file_reads_held.h"
#include "platform/kernel/folder_index.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/host_files.h"
#include "platform/kernel/kernel.h"

namespace platform {

bool PathExists(const std::string& path) {
    return host::StatusAt(path, false).has_value();
}

bool IsFolder(const std::string& path) {
    const std::optional<host::FileStatus> info = host::StatusAt(path);
    return info && info->kind == host::FileKind::Folder;
}

bool IsFile(const std::string& path) {
    const std::optional<host::FileStatus> info = host::StatusAt(path);
    return info && info->kind == host::FileKind::File;
}

namespace {

// While HostPathsHeld lives: the count of holds, and each folder on the way
// to a name as written (below the folders already found) with the folder
// the disk has for it and whether the look goes on below it.
int gPathHolds = 0;
struct HeldFolder {
    std::string found;
    bool lookingUp = true;
};
std::unordered_map<std::string, HeldFolder>& HeldFolders() {
    static std::unordered_map<std::string, HeldFolder> folders;
    return folders;
}
std::unordered_set<std::string>& HeldPlainFolders() {
    static std::unordered_set<std::string> folders;
    return folders;
}

// The folders are held under the layers in force, as the names are: other
// layers, and the folders are looked at afresh. A look at host paths as they
// stand, with no layers in force (a fresh start, or a tool's look at a file
// already found), takes the folders as held.
void ForgetFoldersOfOtherLayers() {
    static unsigned long heldUnder = 0;
    if (heldUnder == LayersInForce() || !CurrentFolderLayers()) return;
    heldUnder = LayersInForce();
    HeldFolders().clear();
    HeldPlainFolders().clear();
}

// Whether the last component of a name is there; while names are held, one
// that is no link is noted as plain, as the folders are, for the check of
// links on the way (PlainBelow) that follows the look.
bool LastExists(const std::string& path) {
    const std::optional<host::FileStatus> info = host::StatusAt(path, false);
    if (!info) return false;
    if (gPathHolds > 0 && info->kind != host::FileKind::Link) {
        ForgetFoldersOfOtherLayers();
        HeldPlainFolders().insert(path);
    }
    return true;
}

// The name with the host's text and separators, not yet looked up.
std::string WrittenHostPath(const char* name) {
    std::string path = ProgramNameToUtf8(name != nullptr ? name : "");
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

std::string ProgramNameToUtf8(std::string_view name) {
    // The program's own folder, which GetModuleFileName handed it, is the
    // host's folder byte for byte: a folder whose name is not UTF-8
    // (caf\xE9) is kept as it is, and only the names the program joined to
    // it are read as its text.
    const std::string folder = FolderOf(TheBackend().ModulePath());
    std::string program = folder;
    std::replace(program.begin(), program.end(), '/', '\\');
    if (folder != "." && folder != "/" && name.compare(0, program.size(), program) == 0 &&
        (name.size() == program.size() || name[program.size()] == '\\'))
        return program + ToUtf8(name.substr(program.size()));
    return ToUtf8(name);
}

std::string CaseBlindPath(const std::string& known, std::string_view rest) {
    std::string out = known;
    if (!out.empty() && out.back() != '/' && !rest.empty()) out += '/';
    if (rest.empty()) return out;
    // Where the host's own names ignore case, a name is found as written
    // whatever its case: each is looked up all the same, so that the path
    // says the names as the disk has them, as on a host that minds case.
    const bool foldAlways = host::NamesIgnoreCase();
    // While names are held, the folders on the way below a known folder (a
    // layer's) are held already: the walk below then looks at the last
    // component alone, and gives the path as written when it exists as
    // written, as this look does.
    if (!foldAlways && (gPathHolds == 0 || known.empty()) && PathExists(out + std::string(rest)))
        return out + std::string(rest);

    // Walk the rest one component at a time, keeping each that exists as
    // written and looking up the others without regard to case. From the
    // first component that is not there at all (a file about to be created,
    // say) the rest is kept as written: there is nothing left to look in.
    size_t pos = 0;
    while (pos < rest.size() && rest[pos] == '/') out += rest[pos++];
    bool lookingUp = true;
    while (pos <= rest.size()) {
        size_t end = std::min(rest.find('/', pos), rest.size());
        std::string_view component = rest.substr(pos, end - pos);
        // A component with more after it must be a folder: beside the program
        // "tovik" the sequence folder "\tovik\" is the folder "Tovik".
        const bool last = end == rest.size();
        const std::string asWritten = out + std::string(component);
        // A folder on the way is looked up once while names are held.
        const bool holdFolder = gPathHolds > 0 && !last && lookingUp;
        if (holdFolder) {
            ForgetFoldersOfOtherLayers();
            const auto held = HeldFolders().find(asWritten);
            if (held != HeldFolders().end()) {
                out = held->second.found + '/';
                lookingUp = held->second.lookingUp;
                pos = end + 1;
                continue;
            }
        }
        // A drive ("C:") starts the path as written.
        const bool drive =
            foldAlways && out.empty() && component.size() == 2 && component[1] == ':';
        if (lookingUp && !component.empty() && component != "." && component != ".." && !drive &&
            (foldAlways || !(last ? LastExists(asWritten) : IsFolder(asWritten)))) {
            if (auto match = FindFolded(out.empty() ? "." : out, component, !last)) {
                out += *match;
            } else {
                out += component;
                lookingUp = false;
            }
        } else {
            out += component;
        }
        if (end == rest.size()) break;
        if (holdFolder) HeldFolders()[asWritten] = {out, lookingUp};
        out += '/';
        pos = end + 1;
    }
    return out;
}

bool PlainFolderHeld(const std::string& folder) {
    if (gPathHolds == 0) return false;
    ForgetFoldersOfOtherLayers();
    return HeldPlainFolders().count(folder) != 0;
}

void HoldPlainFolder(const std::string& folder) {
    if (gPathHolds > 0) HeldPlainFolders().insert(folder);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name in the program's folder is looked up in the folder layers; any
// other as it stands.
std::string HostPath(const char* name) {
    return ReadHostPath(name).path;
}

std::optional<LayeredRead> RefusedRead(const char* name) {
    HostRead read = ReadHostPath(name);
    if (read.refusal.empty()) return std::nullopt;
    return LayeredRead{std::move(read.refusedPath), std::move(read.refusal)};
}

namespace {

// The names answered while HostPathsHeld lives, each with the layers it was
// answered under.
std::unordered_map<std::string, std::pair<unsigned long, HostRead>>& HeldPaths() {
    static std::unordered_map<std::string, std::pair<unsigned long, HostRead>> paths;
    return paths;
}

HostRead LookUpHostPath(const char* name) {
    const std::string path = WrittenHostPath(name);
    HostRead read;
    std::optional<LayeredRead> layered = FindLayered(path);
    if (!layered) {
        read.path = CaseBlindPath("", path);
    } else if (layered->refusal.empty()) {
        read.path = std::move(layered->path);
    } else {
        read.refusal = std::move(layered->refusal);
        read.refusedPath = std::move(layered->path);
    }
    return read;
}

}  // namespace

HostRead ReadHostPath(const char* name) {
    if (gPathHolds == 0) return LookUpHostPath(name);
    // With no layers in force a name that exists as written is its own host
    // path: one whose bytes are held was there when they were read.
    if (!CurrentFolderLayers()) {
        std::string written = WrittenHostPath(name);
        if (HeldFileBytes(written)) return {std::move(written), "", ""};
    }
    const unsigned long layers = LayersInForce();
    auto& held = HeldPaths();
    const auto found = held.find(name);
    if (found != held.end() && found->second.first == layers) return found->second.second;
    HostRead read = LookUpHostPath(name);
    held[name] = {layers, read};
    return read;
}

HostPathsHeld::HostPathsHeld() {
    ++gPathHolds;
}

HostPathsHeld::~HostPathsHeld() {
    if (--gPathHolds > 0) return;
    HeldPaths().clear();
    HeldFolders().clear();
    HeldPlainFolders().clear();
}

std::string WritableHostPath(const char* name) {
    const std::string path = WrittenHostPath(name);
    if (auto layered = LayeredPath(path, LayerUse::Write)) return *layered;
    return CaseBlindPath("", path);
}

}  // namespace platform
