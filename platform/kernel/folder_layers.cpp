#include "platform/kernel/folder_layers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/kernel/host_files.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/utf8_paths.h"
#include "seqdata/data_layout.h"

// Where the install puts the data relative to the program (set by the build
// from its install folders).
#ifndef TOVIK_INSTALLED_DATA_FROM_PROGRAM
#define TOVIK_INSTALLED_DATA_FROM_PROGRAM "../../share/tovik"
#endif

namespace platform {

namespace {

std::optional<FolderLayers> gLayers;
// The number of the layers in gLayers (SetFolderLayers): names answered
// under other layers are answered afresh.
unsigned long gLayersInForce = 0;

// The components of a relative path with "." and empty ones dropped and each
// ".." taking back the one before it; nullopt when a ".." would climb above
// the start.
std::optional<std::vector<std::string_view>> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        const size_t end = std::min(path.find('/', pos), path.size());
        const std::string_view part = path.substr(pos, end - pos);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    return parts;
}

std::string Joined(const std::vector<std::string_view>& parts) {
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

// The part of hostPath below the program's folder, with "." and ".."
// resolved; nullopt when hostPath does not lie in that folder.
std::optional<std::string> BelowProgram(const FolderLayers& layers, const std::string& hostPath) {
    const std::string& program = layers.program;
    if (program.empty() || hostPath.compare(0, program.size(), program) != 0) return std::nullopt;
    if (hostPath.size() > program.size() && hostPath[program.size()] != '/' && program != "/")
        return std::nullopt;
    auto parts = Components(std::string_view(hostPath).substr(program.size()));
    if (!parts) return std::nullopt;
    return Joined(*parts);
}

// True when every component of `found` below the layer folder exists and
// none is a link (nor "." or ".."): `found` then lies in the folder's real
// path, as RealPath would tell, from a look at those components alone.
bool PlainBelow(const std::string& layer, const std::string& found) {
    const size_t start = layer == "/" ? 1 : layer.size() + 1;
    if (found.size() <= start || found.compare(0, layer.size(), layer) != 0 ||
        found[start - 1] != '/')
        return false;
    size_t pos = start;
    while (pos < found.size()) {
        const size_t end = std::min(found.find('/', pos), found.size());
        const std::string_view part = std::string_view(found).substr(pos, end - pos);
        if (part.empty() || part == "." || part == "..") return false;
        const std::string prefix = found.substr(0, end);
        const bool folder = end < found.size();
        if (PlainFolderHeld(prefix)) {
            pos = end + 1;
            continue;
        }
        const std::optional<host::FileStatus> info = host::StatusAt(prefix, false);
        if (!info || info->kind == host::FileKind::Link) return false;
        if (folder) HoldPlainFolder(prefix);
        pos = end + 1;
    }
    return true;
}

// Why a read of `found` (the file relative names in the layer folder
// `layer`) is refused: a link on the way leads out of the layer folder, as a
// ".." would. Names in the layer folder itself (the settings file) are the
// user's own and may be links anywhere; the names below it come from
// sequence packs. Empty when the read may go ahead.
std::string LeavesLayer(const std::string& layer, std::string_view relative,
                        const std::string& found) {
    if (relative.find('/') == std::string_view::npos) return "";
    // No link on the way: nothing to follow out of the folder.
    if (PlainBelow(layer, found)) return "";
    const std::optional<std::string> real = host::RealPath(found);
    if (!real) return "";  // nothing to read: the open fails as for any missing file
    const std::string base = host::RealPath(layer).value_or(layer);
    if (real->compare(0, base.size(), base) == 0 &&
        (real->size() == base.size() || (*real)[base.size()] == '/' || base == "/"))
        return "";
    return "a link on the way leads to " + *real + ", outside the folder " + layer +
           ", which a name in a sequence may not leave";
}

}  // namespace

FolderLayers StandardFolderLayers(const std::string& modulePath) {
    FolderLayers layers;
    layers.program = FolderOf(modulePath);
    if (layers.program.front() != '/' || PathExists(layers.program + "/" + SettingsFileName)) {
        layers.installed = layers.program;
    } else {
        const std::string data = layers.program.substr(1) + "/" + TOVIK_INSTALLED_DATA_FROM_PROGRAM;
        const auto parts = Components(data);
        layers.installed = "/" + (parts ? Joined(*parts) : std::string());
    }
    layers.user = host::UserTovikFolder();
    return layers;
}

FolderLayers ChosenFolderLayers(const std::string& modulePath,
                                const std::optional<std::string>& home, bool user) {
    FolderLayers layers = StandardFolderLayers(modulePath);
    if (home) {
        std::error_code ec;
        std::filesystem::path folder =
            std::filesystem::absolute(PathOfUtf8(*home), ec).lexically_normal();
        std::string text = Utf8OfPath(folder);
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        layers.installed = text;
    }
    if (!user) layers.user.clear();
    return layers;
}

bool SameLayers(const std::optional<FolderLayers>& a, const std::optional<FolderLayers>& b) {
    if (!a || !b) return !a && !b;
    return a->program == b->program && a->user == b->user && a->installed == b->installed;
}

void SetFolderLayers(std::optional<FolderLayers> layers) {
    // Layers put in force again as they were keep the names answered, also
    // when no layers were in force between (a fresh start of the platform
    // takes them away before they are put back).
    static std::optional<FolderLayers> beforeNone;
    static unsigned long beforeNoneNumber = 0;
    static unsigned long last = 0;
    if (SameLayers(gLayers, layers)) return;
    if (!layers) {
        beforeNone = gLayers;
        beforeNoneNumber = gLayersInForce;
        gLayersInForce = ++last;
    } else if (!gLayers && beforeNone && SameLayers(beforeNone, layers)) {
        gLayersInForce = beforeNoneNumber;
    } else {
        gLayersInForce = ++last;
    }
    gLayers = std::move(layers);
}

const std::optional<FolderLayers>& CurrentFolderLayers() {
    return gLayers;
}

unsigned long LayersInForce() {
    return gLayersInForce;
}

std::optional<std::string> PathInProgramFolder(const std::string& hostPath) {
    if (!gLayers) return std::nullopt;
    return BelowProgram(*gLayers, hostPath);
}

std::optional<LayeredRead> FindLayered(const std::string& hostPath) {
    if (!gLayers) return std::nullopt;
    const std::optional<std::string> relative = BelowProgram(*gLayers, hostPath);
    if (!relative) return std::nullopt;
    LayeredRead read;
    std::string layer = gLayers->installed;
    if (!gLayers->user.empty()) {
        std::string mine = CaseBlindPath(gLayers->user, *relative);
        if (PathExists(mine)) {
            layer = gLayers->user;
            read.path = std::move(mine);
        }
    }
    if (read.path.empty()) read.path = CaseBlindPath(gLayers->installed, *relative);
    read.refusal = LeavesLayer(layer, *relative, read.path);
    return read;
}

std::optional<std::string> LayeredPath(const std::string& hostPath, LayerUse use) {
    if (use == LayerUse::Write) {
        if (!gLayers) return std::nullopt;
        const std::optional<std::string> relative = BelowProgram(*gLayers, hostPath);
        if (!relative) return std::nullopt;
        if (gLayers->user.empty()) return std::string();
        return CaseBlindPath(gLayers->user, *relative);
    }
    std::optional<LayeredRead> read = FindLayered(hostPath);
    if (!read) return std::nullopt;
    if (read->refusal.empty()) return std::move(read->path);
    return std::string();
}

bool CreateUserFolders(const std::string& hostPath, std::string& problem) {
    if (!gLayers || gLayers->user.empty()) return true;
    const std::string& user = gLayers->user;
    if (hostPath.compare(0, user.size() + 1, user + "/") != 0) return true;
    // From the configuration folder above the user's folder down to the
    // file's own folder (missing folders are made 0700, as the XDG base
    // directories ask); the folders above it are the account's business.
    const std::string last = FolderOf(hostPath);
    size_t end = FolderOf(FolderOf(user)).size();
    while (end < last.size()) {
        end = std::min(last.find('/', end + 1), last.size());
        const std::string folder = last.substr(0, end);
        if (host::MakeFolder(folder)) continue;
        if (errno != EEXIST) {
            problem = std::strerror(errno);
            return false;
        }
        // Something of that name is there already: a folder, or a file in a
        // folder's place, which is said as such.
        if (!IsFolder(folder)) {
            problem = folder + " is there but is not a folder";
            return false;
        }
    }
    return true;
}

}  // namespace platform
