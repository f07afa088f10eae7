/*
 * Keeps the converted arguments as owned strings and offers them as an argv-style array ended by
 * nullptr.
 */
#include "tools/layers/utf8_arguments.h"

#include "platform/kernel/host_files.h"

namespace toollayers {

Utf8Arguments::Utf8Arguments(int argc, char** argv)
    : texts_(platform::host::CommandArguments(argc, argv)) {
    // No string may be added after this, since the pointers lead into texts_.
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}

}  // namespace toollayers
