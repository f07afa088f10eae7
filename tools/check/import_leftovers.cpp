/*
 * Tells the work folders of running imports from abandoned ones by trying each folder's lock: one
 * whose lock cannot be taken counts as in use and is passed over. A name must fit the import
 * pattern before its folder is tried at all. The caller's callback runs while the lock is held,
 * and the report uses that same walk but only adds warnings, removing nothing. An import claims
 * its own new folder through the same lock, then confirms that the path still leads to it.
 */
#include "tools/check/import_leftovers.h"

#include "platform/kernel/ascii_case.h"
#include "seqdata/data_layout.h"

#include <cctype>

#include "platform/kernel/host_locks.h"
#include "platform/kernel/utf8_paths.h"

namespace check {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Mark = ".import-";
// mkdtemp's six characters.
constexpr size_t Unique = 6;

}  // namespace

bool IsImportWorkName(const std::string& entry, std::string& frames) {
    // The shortest name that passes has 16 characters: the dot, one character of NAME, the mark's
    // eight and the unique six. This also keeps the subtraction below from wrapping.
    if (entry.size() < 2 + Mark.size() + Unique || entry[0] != '.') return false;
    const size_t mark = entry.size() - Unique - Mark.size();
    if (entry.compare(mark, Mark.size(), Mark) != 0) return false;
    // For ".cat.import-Ab12Cd", 18 characters long, mark is 4 and frames becomes "cat". frames is
    // overwritten even when a character in it then makes the result false.
    frames = entry.substr(1, mark - 1);
    for (char c : frames)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return !frames.empty();
}

void ForEachStaleImportWork(const fs::path& sequenceFolder,
                            const std::function<void(const fs::path&, const std::string&)>& found) {
    std::error_code ec;
    // Gathered before any callback runs, since found may remove folders and changing a directory
    // during its iteration leaves the outcome unspecified.
    std::vector<std::pair<fs::path, std::string>> work;
    for (const auto& entry : fs::directory_iterator(sequenceFolder, ec)) {
        std::string frames;
        // is_directory follows links, so the symlink test is what keeps a link to a folder
        // elsewhere from reaching found.
        if (IsImportWorkName(platform::Utf8OfPath(entry.path().filename()), frames) &&
            entry.is_directory(ec) && !entry.is_symlink(ec))
            work.emplace_back(entry.path(), frames);
    }
    for (const auto& [path, frames] : work) {
        const int lock = platform::host::TryLockFolder(platform::Utf8OfPath(path));
        if (lock < 0) continue;  // an import running now
        found(path, frames);
        platform::host::UnlockFolder(lock);
    }
}

int HoldImportWork(const fs::path& work) {
    const std::string path = platform::Utf8OfPath(work);
    const int lock = platform::host::TryLockFolder(path);
    if (lock < 0) return -1;
    // Another import may have taken it for a killed one's between its making
    // and this lock, and removed it.
    const auto held = platform::host::LockedFolder(lock);
    const auto named = platform::host::StatusAt(path);
    // The lock stays with the folder that was opened, while the path may by now name nothing or a
    // newer folder. Both id and device are compared because an id is unique only within its
    // device.
    if (!held || !named || held->id != named->id || held->device != named->device) {
        platform::host::UnlockFolder(lock);
        return -1;
    }
    return lock;
}

void ReportStaleImportWork(const std::vector<std::string>& folders, const fs::path& home,
                           Report& report) {
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(platform::PathOfUtf8(folder), ec)) {
            const std::string name =
                platform::LowerAscii(platform::Utf8OfPath(entry.path().filename()));
            if (name != SequenceFolderName || !entry.is_directory(ec)) continue;
            ForEachStaleImportWork(entry.path(), [&](const fs::path& work, const std::string&) {
                const fs::path relative = work.lexically_relative(home);
                const std::string shown = platform::Utf8OfPath(relative);
                // An empty relative path means none could be formed, and one starting with ".."
                // leads out of home; either way the full path is shown.
                const bool inside = !relative.empty() && shown.rfind("..", 0) != 0;
                report.diagnostics.push_back(
                    {Severity::Warning, inside ? shown : platform::Utf8OfPath(work), 0, "", "",
                     "the work folder of a tovik-import that was killed: the saver never reads "
                     "it, and the next tovik-import there removes it"});
            });
        }
    }
}

}  // namespace check
