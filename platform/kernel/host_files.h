// The few calls on the host's file system that differ between hosts, for
// the kernel and the tools above it: POSIX in platform/host_posix, Win32 in
// platform/win32/host, one of them linked by the build. Paths are UTF-8 with
// "/" between folders on either host ("C:/Users/..." on Windows); errno
// tells why a call failed.
#ifndef TOVIK_PLATFORM_KERNEL_HOST_FILES_H
#define TOVIK_PLATFORM_KERNEL_HOST_FILES_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

enum class FileKind { File, Folder, Link, Other };

// What tells one file from another and one state of it from another
// without reading it.
struct FileStatus {
    FileKind kind = FileKind::Other;
    uint64_t device = 0;  // the file system (the volume's serial on Windows)
    uint64_t id = 0;      // the file in it (inode, or the file's index)
    int64_t size = 0;
    int64_t modifiedSeconds = 0;  // since 1970, UTC
    long modifiedNanoseconds = 0;
};

// The status of what is at path, a link followed or not; nullopt when
// nothing is there or it cannot be looked at.
std::optional<FileStatus> StatusAt(const std::string& path, bool followLink = true);
// The status of an open descriptor.
std::optional<FileStatus> StatusOf(int descriptor);

enum class Access { Read, Write, ReadWrite };
// Opens an existing file as a descriptor for ::read, ::lseek and ::close, or
// returns -1: the open never waits (for a FIFO's writer, a device's line),
// and the descriptor is not handed to programs started later.
int OpenDescriptor(const std::string& path, Access access);

// Creates the file, or empties the one there, for writing as a descriptor
// (mode 0666 less the umask on POSIX), or returns -1.
int CreateDescriptor(const std::string& path);

// The names in a folder, "." and ".." left out, in the order the host gives
// them; nullopt when it cannot be listed.
std::optional<std::vector<std::string>> FolderNames(const std::string& folder);

// Makes one folder, private to the user where the host has modes (0700);
// false with errno EEXIST when something of that name is there.
bool MakeFolder(const std::string& path);

// Makes a new folder, private to the user, named pattern with its last six
// characters ("XXXXXX") made unique, as mkdtemp does; its path, or nullopt.
std::optional<std::string> MakeUniqueFolder(const std::string& pattern);

// Removes an empty folder.
bool RemoveFolder(const std::string& path);

// The path with every link followed and "." and ".." resolved, of a file
// or folder that exists; nullopt otherwise.
std::optional<std::string> RealPath(const std::string& path);

// Whether the user may write in the folder (and, on POSIX, enter it).
bool WritableFolder(const std::string& path);

// Whether the host's file names ignore case (Windows), so that a name
// opens as written whatever its case.
bool NamesIgnoreCase();

// The running program's own file, as an absolute path.
std::string ExecutablePath();

// The user's own Tovik folder over the installed one: POSIX
// $XDG_CONFIG_HOME/tovik (~/.config/tovik by default), Windows
// %APPDATA%/Tovik, as the saver has it there. Empty when no user is known.
std::string UserTovikFolder();
// How the tools' help names that folder to a user of the host.
const char* UserTovikFolderWords();
// Where the saver of the host says which file of its data it could not
// use, for the tools' help: a paragraph, or "" where it says it on its
// standard error as any program does.
const char* SaverLogWords();

// Whether the host's saver shows a sequence named on its command line in a
// window of its own (tovik --window --sequence NAME); the Windows saver
// shows only its settings' sequence, full screen (tovik.scr /s).
bool SaverShowsANamedSequence();

// The program's command line (argv[0] first) as UTF-8.
std::vector<std::string> CommandArguments(int argc, char** argv);

// The value of an environment variable as UTF-8; nullopt when unset.
std::optional<std::string> Environment(const char* name);

}  // namespace platform::host

#endif
