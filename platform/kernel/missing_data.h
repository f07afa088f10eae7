// The one word the saver says about its data: the program shows nothing and
// says nothing when a sequence or a frame is missing, which leaves a user
// with a typo in front of a black screen. The platform, which sees every file
// the program asks for, says on standard error (which a terminal shows, and
// XScreenSaver shows of its hacks) which file was looked for and where, once
// a run for each name, and never on the screen.
#ifndef TOVIK_PLATFORM_KERNEL_MISSING_DATA_H
#define TOVIK_PLATFORM_KERNEL_MISSING_DATA_H

#include <string>

namespace platform {

// Turns the lines on; the real program's start-up does, the headless runs of
// the tests and tools do not.
void ReportMissingData(bool on);

enum class DataProblem {
    Missing,     // in no layer of the program's folder
    Unreadable,  // there, but not a regular file or not readable
    NoBitmap,    // read, but no bitmap could be made of it
    TooLarge,    // a profile file past the size the platform reads
    Refused,     // reached through a link that leads out of its layer's folder
};

// The program asked for `programName` (its own name of a file, "\" and
// all) and found it missing or unreadable. Said only while the saver's screen
// is open and only for files in the program's folder.
// `reason` says why a Refused file is refused, and why no bitmap could be
// made of a NoBitmap one where the decoders said.
void NoteDataProblem(const char* programName, DataProblem problem, const std::string& reason = "");

// As NoteDataProblem, with the problem that a read of `programName` found:
// Refused when the layers refuse the name, else from the state of the file.
void NoteUnreadData(const char* programName, bool missing);

// The program reads its frames, and only its frames, through the file
// calls: a file opened for reading that no bitmap is made of before the next
// file is opened or the next message pump starts is a frame that cannot be
// read (a GIF, a truncated or damaged file), with the reason CreateDIBitmap
// kept if it refused the file's bits. The file calls tell the opening,
// CreateDIBitmap the bitmap made, the message queue the pump.
void NoteFileOpenedForReading(const char* programName);
void NoteBitmapMade();
void SettleFileReads();

// The line said for the file `relative` (its path below the program's
// folder, "/" separated) in these folders; `settingsFile` is the settings
// file's host path where one was found (empty: none), `current` the name
// that the settings file or --sequence gave, `fromOption` whether --sequence
// did. Without "tovik: " and the line's end.
std::string DataProblemText(const std::string& relative, DataProblem problem,
                            const std::string& userFolder, const std::string& installedFolder,
                            const std::string& settingsFile, const std::string& current,
                            bool fromOption, const std::string& reason = "");

}  // namespace platform

#endif
