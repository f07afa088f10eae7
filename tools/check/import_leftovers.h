// The hidden work folders tovik-import makes beside the sequences while it
// writes one, .NAME.import-XXXXXX. A running import holds a lock on its own;
// one that no import holds is what a killed import left, which the next
// import removes and tovik-check reports.
#ifndef TOVIK_TOOLS_CHECK_IMPORT_LEFTOVERS_H
#define TOVIK_TOOLS_CHECK_IMPORT_LEFTOVERS_H

#include <filesystem>
#include <functional>
#include <string>

#include "tools/check/check_report.h"

namespace check {

// Whether entry (a file name) is an import's work folder's name; frames is
// then the name of the frames folder it was writing (NAME).
bool IsImportWorkName(const std::string& entry, std::string& frames);

// Calls found(path, frames) for each work folder in sequenceFolder that no
// running import holds, while holding its lock (so that found may remove it).
void ForEachStaleImportWork(
    const std::filesystem::path& sequenceFolder,
    const std::function<void(const std::filesystem::path&, const std::string&)>& found);

// Holds the lock on a work folder the caller just made: the lock's number
// (platform::host::UnlockFolder lets it go), or -1 when the folder is no
// longer there or another holds it.
int HoldImportWork(const std::filesystem::path& work);

// A warning in report for each stale work folder in the sequence folder of
// each folder given (the user's, the installed one), shown relative to home.
void ReportStaleImportWork(const std::vector<std::string>& folders,
                           const std::filesystem::path& home, Report& report);

}  // namespace check

#endif
