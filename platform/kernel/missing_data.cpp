#include "platform/kernel/missing_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/kernel/ascii_case.h"
#include "platform/kernel/charset.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/launch_options.h"
#include "seqdata/data_layout.h"

namespace platform {

namespace {

bool reporting = false;
// The file opened for reading that no bitmap has been made of yet.
std::string unsettledRead;
// Why CreateDIBitmap last refused to make a bitmap of it.
std::string unsettledRefusal;

}  // namespace

void ReportMissingData(bool on) {
    reporting = on;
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
    if (!said.insert(LowerAscii(*relative)).second) return;

    std::string settings;
    if (auto found = LayeredPath(layers->program + "/" + SettingsFileName, LayerUse::Read);
        found && IsFile(*found))
        settings = *found;
    const std::optional<std::string>& option = TheLaunchOptions().sequence;
    std::string name = relative->substr(relative->find('/') + 1);
    if (LowerAscii(name).ends_with(SequenceExtension))
        name.resize(name.size() - std::string_view(SequenceExtension).size());
    std::string line =
        DataProblemText(*relative, problem, layers->user, layers->installed, settings,
                        option ? *option : name, option.has_value(), reason);
    std::fprintf(stderr, "tovik: %s\n", line.c_str());
}

}  // namespace platform

namespace platform {

void NoteFileOpenedForReading(const char* programName) {
    if (!reporting || programName == nullptr) return;
    SettleFileReads();
    unsettledRead = programName;
    // A refusal told from here on is of this file's bits.
    unsettledRefusal.clear();
}

void NoteBitmapMade() {
    unsettledRead.clear();
}

void NoteBitmapRefused(const std::string& reason) {
    unsettledRefusal = reason;
}

void SettleFileReads() {
    if (unsettledRead.empty()) return;
    std::string name = std::move(unsettledRead);
    unsettledRead.clear();
    // The decoders' reason when they were given the file's bits; none when
    // the program turned the file away before making a bitmap of it.
    NoteDataProblem(name.c_str(), DataProblem::NoBitmap, unsettledRefusal);
}

}  // namespace platform
