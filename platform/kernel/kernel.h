// Kernel services that the platform's other parts use; not part of the
// program-facing API.
#ifndef TOVIK_PLATFORM_KERNEL_KERNEL_H
#define TOVIK_PLATFORM_KERNEL_KERNEL_H

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The bytes from p to the end of the live global memory block that holds
// p; empty when p lies in no live block. Lets graphics code read a bitmap
// handed in by pointer without ever reading past its block.
std::span<const std::byte> BlockFrom(const void* p);
// Number of live global memory blocks and open files.
int LiveGlobalBlocks();
int LiveFiles();

// The absolute host path of the running executable (from /proc/self/exe,
// else the first program argument), for the backends' ModulePath.
std::string ExecutablePath();

// Maps a file name as the program writes it to the host's: "\" becomes "/",
// text that is not valid UTF-8 is read as Windows-1252, and when the path does
// not exist as written each component is looked up without regard to case.
// In the program's folder while folder layers are in force, the file a read
// finds (folder_layers.h).
std::string HostPath(const char* name);
// The host path a write of the name goes to: HostPath's, but in the
// program's folder always the user's layer (empty: nowhere to write).
std::string WritableHostPath(const char* name);
// `known` (a host folder, kept as it is) joined with `rest`, each component
// of rest looked up without regard to case as HostPath does.
std::string CaseBlindPath(const std::string& known, std::string_view rest);
// A name in the program's text as UTF-8, but for the program's own folder at
// its start, which is the host's bytes as they are.
std::string ProgramNameToUtf8(std::string_view name);
// The program's text (Windows-1252 or UTF-8) as UTF-8.
std::string ToUtf8(const char* text);
// Something (a link, even a dangling one, included) is at the host path.
bool PathExists(const std::string& path);
// A folder is at the host path, links followed.
bool IsFolder(const std::string& path);
// True when path (links followed) is a regular file.
bool IsFile(const std::string& path);
// While HostPathsHeld lives: whether folder (or a name's last component)
// was found there and no link already, and the note that it was.
bool PlainFolderHeld(const std::string& folder);
void HoldPlainFolder(const std::string& folder);
// The folder part of a host path: "." for a bare name, "/" for one at the
// root.
std::string FolderOf(const std::string& path);

}  // namespace platform

#endif
