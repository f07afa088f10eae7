// --sequence NAME: for this run, the settings file's [Tovik] Current reads
// NAME, so the program loads that sequence and the file stays as it is.
#ifndef TOVIK_PLATFORM_KERNEL_SEQUENCE_OVERRIDE_H
#define TOVIK_PLATFORM_KERNEL_SEQUENCE_OVERRIDE_H

#include <optional>
#include <string>

namespace platform {

// The answer to one profile read that the launch options decide, or nothing
// when the file's own value stands.
std::optional<std::string> OverriddenProfileValue(const char* section, const char* key,
                                                  const char* file);

}  // namespace platform

#endif
