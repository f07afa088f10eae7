// What tests and the recorder use to start each run afresh and to check, at
// its end, that the program released everything it made.
#ifndef TOVIK_PLATFORM_DEBUG_H
#define TOVIK_PLATFORM_DEBUG_H

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace platform {

// Records a use of the API that a strict debugging build of the platform
// would refuse (a stale handle, deleting a selected object, freeing a locked
// block...). Each record names the function and what was wrong.
void RecordViolation(const std::string& what);
std::vector<std::string> Violations();
void ClearViolations();

// Prints the live objects, memory blocks, files and windows, and every
// recorded violation, to standard error, each line starting with who.
// Returns true when nothing was left alive and nothing was recorded.
bool ReportLiveObjects(const char* who);

// Resets user, graphics and kernel state (in that order) and forgets the
// violations.
void ResetPlatformForTest();

}  // namespace platform

#endif
