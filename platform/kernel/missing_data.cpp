/*
 * Turns a failed read of one of the program's files into one line on standard error. A failure
 * arrives either through NoteUnreadData, for a file that could not be read, or through the pending
 * name, which holds the last file opened until a bitmap is made of it or SettleFileReads reports
 * it. Both ways end in NoteDataProblem, which decides whether anything is said at all, and
 * DataProblemText then chooses the wording. The order of the calls matters: a bitmap noted after
 * the settling comes too late to keep its file from being reported.
 */
#include "platform/kernel/missing_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <sys/stat.h>

#include "platform/backend/backend.h"
#include "platform/gdi/bitmap_refusal.h"
#include "platform/kernel/charset.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/launch_options.h"
#include "platform/kernel/profile_file.h"

namespace platform {

namespace {

bool reporting = false;
// The file opened for reading that no bitmap has been made of yet.
std::string unsettledRead;

std::string Lower(std::string_view text) {
    std::string lower;
    // Bytes of UTF-8 text above 0x7F are negative where char is signed, and tolower is undefined
    // for those, hence the cast.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A folder as its user knows it: the home folder as "~".
std::string Shown(const std::string& folder) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/' || std::string_view(home) == "/") return folder;
    std::string_view prefix = home;
    // The match must end at a folder boundary: with HOME=/home/u, "/home/u/data" becomes "~/data"
    // while "/home/user2" stays whole.
    if (folder.compare(0, prefix.size(), prefix) == 0 &&
        (folder.size() == prefix.size() || folder[prefix.size()] == '/'))
        return "~" + folder.substr(prefix.size());
    return folder;
}

std::string WhereNot(const std::string& userFolder, const std::string& installedFolder) {
    if (userFolder.empty()) return "is not in " + Shown(installedFolder);
    return "is in neither " + Shown(userFolder) + " nor " + Shown(installedFolder);
}

bool IsFile(const std::string& path) {
    // stat follows links, so a link to a regular file counts as a file; a folder of that name does
    // not.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void ReportMissingData(bool on) {
    reporting = on;
}

std::string DataProblemText(const std::string& relative, DataProblem problem,
                            const std::string& userFolder, const std::string& installedFolder,
                            const std::string& settingsFile, const std::string& current,
                            bool fromOption, const std::string& reason) {
    // The sequence folder by the name it has on the disk beside the program.
    std::string shown = relative;
    size_t slash = shown.find('/');
    if (slash != std::string::npos && Lower(shown.substr(0, slash)) == "tovik")
        shown.replace(0, slash, "Tovik");
    // True for a .seq file directly in the sequence folder: "tovik/night.seq" has become
    // "Tovik/night.seq" and passes, "Tovik/a/night.seq" has a second slash and fails.
    const bool sequence = slash != std::string::npos &&
                          shown.find('/', slash + 1) == std::string::npos &&
                          Lower(shown).ends_with(".seq") && shown.compare(0, 6, "Tovik/") == 0;
    const std::string check = fromOption ? "; tovik-check --sequence " + current + " says more"
                                         : "; tovik-check says more";
    if (problem == DataProblem::Unreadable)
        return shown + " cannot be read: it is not a regular file that can be read" + check;
    if (problem == DataProblem::NoBitmap)
        return shown + " cannot be read as a frame: " +
               (reason.empty() ? "it is no BMP or PNG file the saver can show" : reason) + check;
    if (problem == DataProblem::TooLarge)
        return shown + " is not read: " + profile::TooLargeReason() + check;
    if (problem == DataProblem::Refused) return shown + " is refused: " + reason + check;
    const std::string where = WhereNot(userFolder, installedFolder);
    if (!sequence) return shown + " " + where + check;
    // From here the cases run from the strongest cause down. The option is tested first because it
    // names the sequence whatever the settings say; a missing settings file comes before an empty
    // name, since without the file there is no Current= to quote.
    if (fromOption) return "--sequence " + current + " names " + shown + ", which " + where + check;
    if (settingsFile.empty()) return "tovik.ini " + where + ", so no sequence is named" + check;
    if (current.empty()) return "Current= in " + Shown(settingsFile) + " names no sequence" + check;
    return "Current=" + current + " in " + Shown(settingsFile) + " names " + shown + ", which " +
           where + check;
}

void NoteUnreadData(const char* programName, bool missing) {
    if (!reporting || programName == nullptr) return;
    // Asked before `missing` is looked at, so that a refused name is reported with its refusal and
    // not as absent or unreadable.
    if (const auto refused = RefusedRead(programName)) {
        NoteDataProblem(programName, DataProblem::Refused, refused->refusal);
        return;
    }
    NoteDataProblem(programName, missing ? DataProblem::Missing : DataProblem::Unreadable);
}

void NoteDataProblem(const char* programName, DataProblem problem, const std::string& reason) {
    if (!reporting || programName == nullptr || !TheBackend().ScreenOpen()) return;
    const std::optional<FolderLayers>& layers = CurrentFolderLayers();
    if (!layers) return;
    std::string path = ToUtf8(programName);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::optional<std::string> relative = PathInProgramFolder(path);
    if (!relative) return;
    static std::set<std::string> said;
    // The name is entered after the tests above, so a problem noted while the screen is closed
    // does not use up the file's one line. The problem is not part of the key: the first one noted
    // for a file is the one said, and names differing in ASCII case count as one.
    if (!said.insert(Lower(*relative)).second) return;

    std::string settings;
    if (auto found = LayeredPath(layers->program + "/tovik.ini", LayerUse::Read);
        found && IsFile(*found))
        settings = *found;
    const std::optional<std::string>& option = TheLaunchOptions().sequence;
    // Without a slash, find gives npos and npos + 1 wraps to 0, which keeps the whole name.
    // "Tovik/night.seq" gives "night"; "Tovik/.seq" gives an empty name, which DataProblemText
    // words as Current= naming no sequence.
    std::string name = relative->substr(relative->find('/') + 1);
    if (Lower(name).ends_with(".seq")) name.resize(name.size() - 4);
    std::string line =
        DataProblemText(*relative, problem, layers->user, layers->installed, settings,
                        option ? *option : name, option.has_value(), reason);
    std::fprintf(stderr, "tovik: %s\n", line.c_str());
}

}  // namespace platform

namespace platform {

void NoteFileOpenedForReading(const char* programName) {
    if (!reporting || programName == nullptr) return;
    // The previous file is settled first, while its name and the kept refusal are still there;
    // clearing the refusal earlier would lose the reason for its line.
    SettleFileReads();
    unsettledRead = programName;
    // A refusal kept from here on is of this file's bits.
    gdi::ClearBitmapRefusal();
}

void NoteBitmapMade() {
    unsettledRead.clear();
}

void SettleFileReads() {
    if (unsettledRead.empty()) return;
    std::string name = std::move(unsettledRead);
    // A moved-from string may hold anything, so it is emptied explicitly; otherwise the next
    // settling could report a leftover name.
    unsettledRead.clear();
    // The decoders' reason when they were given the file's bits; none when
    // the program turned the file away before making a bitmap of it.
    NoteDataProblem(name.c_str(), DataProblem::NoBitmap, gdi::KeptBitmapRefusal());
}

}  // namespace platform
