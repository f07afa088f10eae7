/*
 * Works out which folders a tool reads. InstalledHome finds the installation by way of the program
 * beside the tool, LayersOver builds the layers for a given home, and LayerName tells from a
 * path's prefix which of those layers it lies in.
 */
#include "tools/layers/tool_layers.h"

#include <filesystem>

#include "platform/kernel/kernel.h"
#include "platform/kernel/utf8_paths.h"

namespace toollayers {

namespace fs = std::filesystem;

std::string InstalledHome() {
    const fs::path own = platform::PathOfUtf8(platform::ExecutablePath()).parent_path();
    std::error_code ec;
    // Resolving links matters here: the layers must follow from where the program really lies, not
    // from the link beside the tool.
    const fs::path program = fs::canonical(own / "tovik", ec);
    if (ec || !fs::is_regular_file(program, ec)) return platform::Utf8OfPath(own);
    return platform::StandardFolderLayers(platform::Utf8OfPath(program)).installed;
}

platform::FolderLayers LayersOver(const std::string& home, bool user) {
    platform::FolderLayers layers = platform::ChosenFolderLayers(
        platform::Utf8OfPath(platform::PathOfUtf8(home) / "tovik"), home, user);
    layers.program = layers.installed;
    return layers;
}

std::string LayerName(const platform::FolderLayers& layers, const std::string& hostPath) {
    if (layers.user.empty()) return "";
    // The closing slash keeps a sibling out: with the user's folder /a/tovik, the path /a/tovik2/x
    // does not match.
    const std::string user = layers.user + "/";
    if (hostPath.compare(0, user.size(), user) == 0) return "the user's folder " + layers.user;
    return "the installed folder";
}

}  // namespace toollayers
