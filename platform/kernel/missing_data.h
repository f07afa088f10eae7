// The one word the saver says about its data: the program shows nothing and
// says nothing when a sequence or a frame is missing, which leaves a user
// with a typo in front of a black screen. The platform, which sees every file
// the program asks for, says on standard error (which a terminal shows, and
// XScreenSaver shows of its hacks) which file was looked for and where, once
// a run for each name, and never on the screen.
#ifndef TOVIK_PLATFORM_KERNEL_MISSING_DATA_H
#define TOVIK_PLATFORM_KERNEL_MISSING_DATA_H

#include <string>

#include "platform/kernel/data_problem_text.h"

namespace platform {

// Turns the lines on; the real program's start-up does, the headless runs of
// the tests and tools do not.
void ReportMissingData(bool on);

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
// told if it refused the file's bits. The file calls tell the opening,
// CreateDIBitmap the bitmap made or refused, the message queue the pump.
void NoteFileOpenedForReading(const char* programName);
void NoteBitmapMade();
// CreateDIBitmap made no bitmap, for this reason ("" when it gave none): the
// reason said for the file opened last, when no bitmap is made of it.
void NoteBitmapRefused(const std::string& reason);
void SettleFileReads();

}  // namespace platform

#endif
