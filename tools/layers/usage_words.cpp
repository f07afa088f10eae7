/*
 * Rewrites help text by copying it piece by piece and putting the host's folder words wherever the
 * POSIX ones stand, then adds the words on the log.
 */
#include "tools/layers/usage_words.h"

#include "platform/kernel/host_files.h"

namespace toollayers {

std::string UsageForHost(std::string_view usage) {
    constexpr std::string_view posix = "$XDG_CONFIG_HOME/tovik, else ~/.config/tovik";
    constexpr std::string_view posixShort = "$XDG_CONFIG_HOME/tovik";
    const std::string_view host = platform::host::UserTovikFolderWords();
    std::string out;
    size_t at = 0;
    while (at < usage.size()) {
        const size_t found = usage.find(posixShort, at);
        if (found == std::string_view::npos) {
            out += usage.substr(at);
            break;
        }
        // Only usage is searched, never out, so host words that contain the POSIX ones are not
        // replaced again.
        out += usage.substr(at, found - at);
        out += host;
        // The short form begins the long one, so the search finds both; the comparison decides how
        // much of usage to skip.
        at = found +
             (usage.compare(found, posix.size(), posix) == 0 ? posix.size() : posixShort.size());
    }
    return out + platform::host::SaverLogWords();
}

}  // namespace toollayers
