// Replacing a file's whole content so that a reader, or the disk after a
// crash, sees either the old content or the new one, never a mix.
#ifndef TOVIK_PLATFORM_KERNEL_FILE_REPLACE_H
#define TOVIK_PLATFORM_KERNEL_FILE_REPLACE_H

#include <string>
#include <string_view>

namespace platform {

// Writes content to a hidden temporary file in the file's folder, flushes it
// to disk, gives it the old file's permission bits (and owner, where allowed),
// renames it over the file and flushes the folder. A symbolic link is kept:
// the file it points to is replaced. Creates the file when missing, but no
// folders. On failure the old file is untouched, the temporary file is
// removed, errno tells why, and the result is false.
bool ReplaceFileContents(const std::string& hostPath, std::string_view content);

}  // namespace platform

#endif
