// The platform's UTF-8 host paths ("C:/Users/...") as the system's wide
// calls take them, and back.
#ifndef TOVIK_PLATFORM_WIN32_HOST_WIDE_PATH_H
#define TOVIK_PLATFORM_WIN32_HOST_WIDE_PATH_H

#include <string>

namespace platform::host {

// "\" between folders; a drive alone ("C:") is its root; an absolute path
// of MAX_PATH characters or more gets the "\\?\" prefix that lifts the
// limit.
std::wstring WidePath(const std::string& path);
// A path without a "\\?\" prefix (as GetFinalPathNameByHandle gives one).
std::wstring PlainWidePath(std::wstring path);

// The errno that best tells a system error: ENOENT for a name that is not
// there, EEXIST, ENOSPC, EACCES for the rest.
int ErrnoOf(unsigned long error);

}  // namespace platform::host

#endif
