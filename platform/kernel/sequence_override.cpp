/*
 * Answers a profile read from the launch options when section, key and file all name the one
 * setting they replace, and otherwise returns nothing.
 */
#include "platform/kernel/sequence_override.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/kernel/launch_options.h"
#include "seqdata/data_layout.h"

namespace platform {

namespace {

bool SameBlindToCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The settings file as the program names it: its own folder, as
// GetModuleFileName gives it, joined with "\tovik.ini" as the loader joins it.
std::string SettingsFileName() {
    std::string path = TheBackend().ModulePath();
    std::replace(path.begin(), path.end(), '/', '\\');
    // "/opt/tovik/bin" becomes "\opt\tovik" before the file's part is added.
    return path.substr(0, path.rfind('\\')) + SettingsFilePath;
}

}  // namespace

std::optional<std::string> OverriddenProfileValue(const char* section, const char* key,
                                                  const char* file) {
    const std::optional<std::string>& sequence = TheLaunchOptions().sequence;
    // A null section or key asks for a list, which the override leaves alone; the test must also
    // precede the comparisons, which build string views from these pointers.
    if (!sequence || section == nullptr || key == nullptr || file == nullptr) return std::nullopt;
    if (!SameBlindToCase(section, SettingsSection) || !SameBlindToCase(key, CurrentKey))
        return std::nullopt;
    if (!SameBlindToCase(file, SettingsFileName())) return std::nullopt;
    return sequence;
}

}  // namespace platform
