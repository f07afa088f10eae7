// The host's file system on Linux and other POSIX systems.
#include "platform/kernel/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/kernel/startup.h"

namespace platform::host {

namespace {

// Wraps the POSIX calls for file status, descriptors, folders and paths, turning their failures
// into nullopt, a negative descriptor, false or an empty string. Both status queries pass through
// one conversion, so a path and an open descriptor can be compared by device and id. The user's
// settings folder is built in steps, from the home folder to the configuration folder to the
// program's own. Descriptors handed out belong to the caller, who must close them.
FileStatus StatusFrom(const struct stat& info) {
    FileStatus status;
    if (S_ISREG(info.st_mode))
        status.kind = FileKind::File;
    else if (S_ISDIR(info.st_mode))
        status.kind = FileKind::Folder;
    else if (S_ISLNK(info.st_mode))
        status.kind = FileKind::Link;
    status.device = static_cast<uint64_t>(info.st_dev);
    status.id = static_cast<uint64_t>(info.st_ino);
    status.size = static_cast<int64_t>(info.st_size);
    status.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    status.modifiedNanoseconds = info.st_mtim.tv_nsec;
    return status;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset, empty or relative HOME is passed over in favour of the user database's entry.
    if (home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return "";
}

// The user's configuration folder as the XDG base directories define it: a
// relative $XDG_CONFIG_HOME is to be ignored.
std::string ConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return config;
    const std::string home = HomeFolder();
    if (home.empty()) return "";
    // A home of "/" gives "/.config" rather than "//.config"; "/home/u" gives "/home/u/.config".
    return (home == "/" ? "" : home) + "/.config";
}

}  // namespace

std::optional<FileStatus> StatusAt(const std::string& path, bool followLink) {
    struct stat info {};
    // Only lstat can report a link itself; stat describes its target and fails when the link
    // dangles.
    const int result = followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (result != 0) return std::nullopt;
    return StatusFrom(info);
}

std::optional<FileStatus> StatusOf(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return std::nullopt;
    return StatusFrom(info);
}

int OpenDescriptor(const std::string& path, Access access) {
    const int mode = access == Access::Read    ? O_RDONLY
                     : access == Access::Write ? O_WRONLY
                                               : O_RDWR;
    int fd;
    do {
        // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, and
        // O_NOCTTY keeps a terminal from becoming the controlling one. An open interrupted by a
        // signal is tried again.
        fd = ::open(path.c_str(), mode | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int CreateDescriptor(const std::string& path) {
    int fd;
    do {
        // An existing file is emptied at once. The umask reduces the mode of a new one: with 022,
        // 0666 becomes 0644.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::optional<std::vector<std::string>> FolderNames(const std::string& folder) {
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        // The name is copied because the next readdir may overwrite the entry it points into.
        names.emplace_back(name);
    }
    return names;
}

bool MakeFolder(const std::string& path) {
    // Only the last component is created, open to its owner alone; a folder that already exists
    // gives false.
    return ::mkdir(path.c_str(), 0700) == 0;
}

std::optional<std::string> MakeUniqueFolder(const std::string& pattern) {
    std::string path = pattern;
    // mkdtemp replaces the pattern's six trailing X characters in place, hence the copy, which
    // then holds the real name.
    if (::mkdtemp(path.data()) == nullptr) return std::nullopt;
    return path;
}

bool RemoveFolder(const std::string& path) {
    return ::rmdir(path.c_str()) == 0;
}

std::optional<std::string> RealPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

bool WritableFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool NamesIgnoreCase() {
    return false;
}

std::string ExecutablePath() {
    std::vector<char> buffer(PATH_MAX + 1, 0);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink adds no terminator, so the length comes from its result.
    if (n > 0) return std::string(buffer.data(), static_cast<size_t>(n));
    const std::vector<std::string>& arguments = ProgramArguments();
    if (!arguments.empty() && ::realpath(arguments[0].c_str(), buffer.data()) != nullptr)
        return buffer.data();
    return "/tovik";
}

std::string UserTovikFolder() {
    const std::string config = ConfigFolder();
    // An unknown configuration folder stays empty instead of turning into "/tovik" at the root.
    return config.empty() ? "" : config + "/tovik";
}

const char* UserTovikFolderWords() {
    return "$XDG_CONFIG_HOME/tovik, else ~/.config/tovik";
}

const char* SaverLogWords() {
    return "";
}

bool SaverShowsANamedSequence() {
    return true;
}

std::vector<std::string> CommandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing gives an empty string, distinct from an unset one.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace platform::host
