// A sprite on every monitor: the saver that runs on the first monitor
// starts a copy of the program for each other monitor (tovik /s --monitor N,
// with the run's options), as a screen-saver daemon runs one hack a monitor:
// each copy has its own screen, its own animation and its own random
// choices, and the program's code stays one program with one record. One
// input anywhere ends them all: the first copy to end makes the first one's
// saver close, and the first one's end ends every copy still running.
#ifndef TOVIK_PLATFORM_POSIX_MONITOR_GROUP_H
#define TOVIK_PLATFORM_POSIX_MONITOR_GROUP_H

#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/launch_options.h"

namespace posix {

// The command line (after the program's path) of the copy for `monitor`:
// the saver, on that monitor alone, through `backend`, with the sequence,
// scale, folders and kind of screen of `options`.
std::vector<std::string> MonitorCopyArguments(const platform::LaunchOptions& options,
                                              platform::BackendChoice backend, int monitor);

// Whether this run is to put a copy on every monitor: asked for, full
// screen or background, and not itself a copy for one monitor.
bool WantsMonitorGroup(const platform::LaunchOptions& options);

// Starts the copies for monitors 2 to `monitors` of the program at
// `program`. A copy that cannot start is left out (the others run).
void StartMonitorGroup(const std::string& program, const platform::LaunchOptions& options,
                       platform::BackendChoice backend, int monitors);
// True once, when a copy ended by itself (an input on its monitor, or a
// failure) since the group started.
bool MonitorCopyEnded();
// Ends the copies still running (SIGTERM, then SIGKILL after a wait within
// the close grace of watchdog.h) and reaps them. The group is then empty.
void EndMonitorGroup();
// The exit code of the run: the program's own, unless that was 0 and the
// first copy that ended by itself ended with another code.
int MonitorGroupExitCode(int programResult);
// Whether copies run: the focus going from one monitor's saver to
// another's is no user leaving.
bool MonitorGroupRunning();

}  // namespace posix

#endif
