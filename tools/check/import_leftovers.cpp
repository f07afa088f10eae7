#include "tools/check/import_leftovers.h"

#include "platform/kernel/ascii_case.h"
#include "seqdata/data_layout.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

namespace check {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Mark = ".import-";
// mkdtemp's six characters.
constexpr size_t Unique = 6;

// The folder open, locked without waiting (how as flock takes it): the
// descriptor, or -1 when it cannot be opened or another holds it.
int Lock(const fs::path& folder, int how) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    if (::flock(fd, how | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool IsImportWorkName(const std::string& entry, std::string& frames) {
    if (entry.size() < 2 + Mark.size() + Unique || entry[0] != '.') return false;
    const size_t mark = entry.size() - Unique - Mark.size();
    if (entry.compare(mark, Mark.size(), Mark) != 0) return false;
    frames = entry.substr(1, mark - 1);
    for (char c : frames)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return !frames.empty();
}

void ForEachStaleImportWork(const fs::path& sequenceFolder,
                            const std::function<void(const fs::path&, const std::string&)>& found) {
    std::error_code ec;
    std::vector<std::pair<fs::path, std::string>> work;
    for (const auto& entry : fs::directory_iterator(sequenceFolder, ec)) {
        std::string frames;
        if (IsImportWorkName(entry.path().filename().string(), frames) && entry.is_directory(ec) &&
            !entry.is_symlink(ec))
            work.emplace_back(entry.path(), frames);
    }
    for (const auto& [path, frames] : work) {
        const int fd = Lock(path, LOCK_EX);
        if (fd < 0) continue;  // an import running now
        found(path, frames);
        ::close(fd);
    }
}

int HoldImportWork(const fs::path& work) {
    const int fd = Lock(work, LOCK_EX);
    if (fd < 0) return -1;
    // Another import may have taken it for a killed one's between its making
    // and this lock, and removed it.
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) != 0 || ::stat(work.c_str(), &named) != 0 ||
        held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void ReportStaleImportWork(const std::vector<std::string>& folders, const fs::path& home,
                           Report& report) {
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = platform::LowerAscii(entry.path().filename().string());
            if (name != SequenceFolderName || !entry.is_directory(ec)) continue;
            ForEachStaleImportWork(entry.path(), [&](const fs::path& work, const std::string&) {
                const fs::path relative = work.lexically_relative(home);
                const bool inside = !relative.empty() && relative.native().rfind("..", 0) != 0;
                report.diagnostics.push_back(
                    {Severity::Warning, inside ? relative.string() : work.string(), 0, "", "",
                     "the work folder of a tovik-import that was killed: the saver never reads "
                     "it, and the next tovik-import there removes it"});
            });
        }
    }
}

}  // namespace check
