// Lock files of the user's own, in a folder nobody else may enter: another
// user who could open a lock file could hold it, and so hold up or keep
// out every process of ours that takes it.
#ifndef TOVIK_PLATFORM_KERNEL_LOCK_FILES_H
#define TOVIK_PLATFORM_KERNEL_LOCK_FILES_H

#include <string>

namespace platform {

// Makes the folder (0700) when it is missing; true when it is a folder (not
// a link) of the user's own that nobody else may enter. In a shared /tmp,
// another user could have made the folder first to keep our locks. When it
// is not, `problem` (if given) says why, naming the folder.
bool PrivateLockFolder(const std::string& path, std::string* problem = nullptr);

// Opens the lock file at path, creating it (0600) when missing, for flock:
// its descriptor (close-on-exec), or -1 when it cannot be opened, is a link
// (never followed: a link planted under the name must not make us create
// or lock some other file) or is not a regular file of the user's own; then
// `problem` (if given) says why, naming the file.
int OpenLockFile(const std::string& path, std::string* problem = nullptr);

}  // namespace platform

#endif
