// The words of the one line the saver says about a file of its data that it
// could not use: which file, where it was looked for, and which command tells
// more. Plain text, the same on every system the saver runs on; where the
// line goes is each platform's own.
#ifndef TOVIK_PLATFORM_KERNEL_DATA_PROBLEM_TEXT_H
#define TOVIK_PLATFORM_KERNEL_DATA_PROBLEM_TEXT_H

#include <string>

#include "seqdata/data_layout.h"

namespace platform {

enum class DataProblem {
    Missing,     // in no layer of the program's folder
    Unreadable,  // there, but not a regular file or not readable
    NoBitmap,    // read, but no bitmap could be made of it
    TooLarge,    // a profile file past the size the platform reads
    Refused,     // reached through a link that leads out of its layer's folder
};

// How a system names the files of the line: the separator of its paths, the
// sequence folder's name in the program's folder, and the checker's command.
struct DataNames {
    char separator = '/';
    const char* sequenceFolder = SequenceFolderOnDisk;
    const char* checkCommand = "tovik-check";
};

// The line said for the file `relative` (its path below the program's
// folder, "/" separated) in these folders (each as the system writes it);
// `settingsFile` is the settings file's path where one was found (empty:
// none), `current` the name that the settings file or --sequence gave,
// `fromOption` whether --sequence did. `reason` says why a TooLarge or
// Refused file is not read, and why no bitmap could be made of a NoBitmap
// one where the decoders said. Without "tovik: " and the line's end.
std::string DataProblemText(const std::string& relative, DataProblem problem,
                            const std::string& userFolder, const std::string& installedFolder,
                            const std::string& settingsFile, const std::string& current,
                            bool fromOption, const std::string& reason = "",
                            const DataNames& names = {});

}  // namespace platform

#endif
