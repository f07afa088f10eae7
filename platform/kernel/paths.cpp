// The program's file names as the host needs them. The program and its data
// were made for a file system that ignores case and separates folders with
// "\": a sequence may say FRAME01.BMP where the disk holds frame01.bmp.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/kernel/folder_layers.h"
#include "platform/kernel/kernel.h"

namespace platform {

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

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

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The entry of `folder` whose name equals `name` without regard to case. Of
// several, the first in byte order, so that the same disk always gives the
// same answer whatever order the folder lists its entries in.
std::optional<std::string> FindFolded(const std::string& folder, std::string_view name,
                                      bool folderWanted) {
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return std::nullopt;
    const std::string wanted = FoldCase(name);
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..") continue;
        if (FoldCase(candidate) != wanted) continue;
        if (folderWanted && !IsFolder(folder + "/" + std::string(candidate))) continue;
        if (!best || candidate < *best) best = std::string(candidate);
    }
    return best;
}

// The name with the host's text and separators, not yet looked up.
std::string WrittenHostPath(const char* name) {
    std::string path = ToUtf8(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

std::string CaseBlindPath(const std::string& known, std::string_view rest) {
    std::string out = known;
    if (!out.empty() && out.back() != '/' && !rest.empty()) out += '/';
    if (rest.empty() || Exists(out + std::string(rest))) return out + std::string(rest);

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
        if (lookingUp && !component.empty() && component != "." && component != ".." &&
            !(last ? Exists(asWritten) : IsFolder(asWritten))) {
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
        out += '/';
        pos = end + 1;
    }
    return out;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name in the program's folder is looked up in the folder layers; any
// other as it stands.
std::string HostPath(const char* name) {
    const std::string path = WrittenHostPath(name);
    if (auto layered = LayeredPath(path, LayerUse::Read)) return *layered;
    return CaseBlindPath("", path);
}

std::string ReadRefusal(const char* name) {
    const std::optional<LayeredRead> read = FindLayered(WrittenHostPath(name));
    return read ? read->refusal : std::string();
}

std::string WritableHostPath(const char* name) {
    const std::string path = WrittenHostPath(name);
    if (auto layered = LayeredPath(path, LayerUse::Write)) return *layered;
    return CaseBlindPath("", path);
}

}  // namespace platform
