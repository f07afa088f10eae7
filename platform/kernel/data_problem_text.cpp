/*
 * Builds the line in two steps: the path is first brought to its on-disk form, then the kind of
 * problem picks the wording. Problems with a file that was found return early; what remains is a
 * missing file, and a missing sequence is traced back to the option or settings key that named it.
 * No file is touched here; only HOME is read from the environment.
 */
#include "platform/kernel/data_problem_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/kernel/ascii_case.h"
#include "seqdata/data_layout.h"

namespace platform {

namespace {

// A folder as its user knows it: the home folder as "~".
std::string Shown(const std::string& folder) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/' || std::string_view(home) == "/") return folder;
    std::string_view prefix = home;
    // The match must end at a path boundary: with HOME as /home/u, /home/u/x becomes ~/x, while
    // /home/u2 stays whole.
    if (folder.compare(0, prefix.size(), prefix) == 0 &&
        (folder.size() == prefix.size() || folder[prefix.size()] == '/'))
        return "~" + folder.substr(prefix.size());
    return folder;
}

std::string WhereNot(const std::string& userFolder, const std::string& installedFolder) {
    if (userFolder.empty()) return "is not in " + Shown(installedFolder);
    return "is in neither " + Shown(userFolder) + " nor " + Shown(installedFolder);
}

}  // namespace

std::string DataProblemText(const std::string& relative, DataProblem problem,
                            const std::string& userFolder, const std::string& installedFolder,
                            const std::string& settingsFile, const std::string& current,
                            bool fromOption, const std::string& reason, const DataNames& names) {
    // The sequence folder by the name it has on the disk beside the program.
    std::string shown = relative;
    const size_t slash = shown.find('/');
    const std::string folder = names.sequenceFolder;
    // Names that differ only in case have the same length, so slash still marks the separator
    // after the replacement.
    if (slash != std::string::npos && LowerAscii(shown.substr(0, slash)) == LowerAscii(folder))
        shown.replace(0, slash, folder);
    // Only a file directly inside the sequence folder counts, not one in a sub-folder. This must
    // be decided before the next step swaps the "/" it searches for.
    const bool sequence =
        slash != std::string::npos && shown.find('/', slash + 1) == std::string::npos &&
        LowerAscii(shown).ends_with(SequenceExtension) && shown.compare(0, slash, folder) == 0;
    std::replace(shown.begin(), shown.end(), '/', names.separator);
    const std::string command = names.checkCommand;
    // With the option, the suggested command repeats it, so that the checker looks at the same
    // sequence.
    const std::string check = fromOption ? "; " + command + " --sequence " + current + " says more"
                                         : "; " + command + " says more";
    if (problem == DataProblem::Unreadable)
        return shown + " cannot be read: it is not a regular file that can be read" + check;
    if (problem == DataProblem::NoBitmap)
        return shown + " cannot be read as a frame: " +
               (reason.empty() ? "it is no BMP or PNG file the saver can show" : reason) + check;
    if (problem == DataProblem::TooLarge) return shown + " is not read: " + reason + check;
    if (problem == DataProblem::Refused) return shown + " is refused: " + reason + check;
    const std::string where = WhereNot(userFolder, installedFolder);
    if (!sequence) return shown + " " + where + check;
    if (fromOption) return "--sequence " + current + " names " + shown + ", which " + where + check;
    const std::string key = std::string(CurrentKey) + "=";
    // Without a settings file nothing could name a sequence, so the line reports the settings file
    // itself as the missing one.
    if (settingsFile.empty())
        return std::string(SettingsFileName) + " " + where + ", so no sequence is named" + check;
    if (current.empty()) return key + " in " + Shown(settingsFile) + " names no sequence" + check;
    return key + current + " in " + Shown(settingsFile) + " names " + shown + ", which " + where +
           check;
}

}  // namespace platform
