// A tool's help in the words of the host it runs on: the user's own folder
// as the host names it, and where the saver there says what it could not
// use.
#ifndef TOVIK_TOOLS_LAYERS_USAGE_WORDS_H
#define TOVIK_TOOLS_LAYERS_USAGE_WORDS_H

#include <string>
#include <string_view>

namespace toollayers {

// usage, written with the POSIX host's words for the user's folder
// ("$XDG_CONFIG_HOME/tovik, else ~/.config/tovik", or its first part
// alone), in the running host's, with the host's word on the saver's log
// at the end.
std::string UsageForHost(std::string_view usage);

}  // namespace toollayers

#endif
