/*
 * Reduces the different spellings of one display to a single string that can be compared as text.
 * X names are worked out from the text alone, while Wayland names also ask the file system whether
 * a socket lies in the runtime folder. An X name that does not parse comes back unchanged, so a
 * caller gets no sign of failure.
 */
#include "platform/kernel/screen_names.h"

#include <cctype>
#include <filesystem>

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/host_files.h"
#include "platform/kernel/utf8_paths.h"

namespace platform {

namespace {

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A number as digits without leading zeros: ":090" is display 90.
std::string Number(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return std::string(digits);
}

// Compares device and id instead of text, so two spellings of one folder match; a folder whose
// status cannot be had matches nothing.
bool SameFolder(const std::filesystem::path& a, const char* b) {
    const std::optional<host::FileStatus> first = host::StatusAt(Utf8OfPath(a));
    const std::optional<host::FileStatus> second = host::StatusAt(b);
    return first && second && first->kind == host::FileKind::Folder &&
           first->device == second->device && first->id == second->id;
}

}  // namespace

std::string CanonicalXDisplay(std::string_view display, XNamePart part) {
    // A socket's own path (launchd's spelling) and DECnet's "host::n" are
    // left alone.
    if (display.empty() || display.front() == '/') return std::string(display);
    const size_t colon = display.rfind(':');
    if (colon == display.npos || (colon > 0 && display[colon - 1] == ':'))
        return std::string(display);
    std::string_view host = display.substr(0, colon);
    std::string_view numbers = display.substr(colon + 1);
    const size_t dot = numbers.find('.');
    const std::string_view server = numbers.substr(0, dot);
    // No dot means screen 0, but a dot with nothing after it leaves an empty screen, which
    // AllDigits refuses, so ":90." is returned as it stands.
    const std::string_view screen = dot == numbers.npos ? "0" : numbers.substr(dot + 1);
    if (!AllDigits(server) || !AllDigits(screen)) return std::string(display);

    const size_t slash = host.find('/');
    std::string_view protocol;
    if (slash != host.npos) {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    std::string name;
    if (protocol == "unix" || (protocol.empty() && host == "unix")) {
        // The local socket, whatever host follows "unix/".
    } else if (protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6") {
        name = LowerAscii(host);
    } else {
        return std::string(display);
    }
    // For the local socket name is still empty here. "tcp/Box:01.02" gives "box:1.2" for Screen
    // and "box:1" for Server.
    name += ':' + Number(server);
    const std::string screenNumber = Number(screen);
    if (part == XNamePart::Screen && screenNumber != "0") name += '.' + screenNumber;
    return name;
}

std::string CanonicalWaylandDisplay(std::string_view display, const char* runtimeFolder) {
    const std::filesystem::path path = std::filesystem::path(display).lexically_normal();
    if (!path.is_absolute()) return path.string();
    // With the runtime folder "/run/user/1000", "/run/user/1000/./wayland-1" becomes "wayland-1",
    // the same as the bare name.
    if (runtimeFolder != nullptr && runtimeFolder[0] == '/' && path.has_filename() &&
        SameFolder(path.parent_path(), runtimeFolder))
        return path.filename().string();
    return path.string();
}

}  // namespace platform
