// The task start-up: what runs before the program's WinMain and what it
// leaves behind for the rest of the platform.
#ifndef TOVIK_PLATFORM_KERNEL_STARTUP_H
#define TOVIK_PLATFORM_KERNEL_STARTUP_H

#include <windows.h>

#include <string>
#include <vector>

namespace platform {

// The exit code of a run that ended well but for a profile write that
// failed (the program's own codes are 0, 1 and 2).
constexpr int kSettingsNotSaved = 3;

// The instance handles WinMain receives: this task's, and the one that
// stands for another copy already running. The program only compares them
// with NULL, so each is the address of an object of its own: fixed,
// non-null and never mistaken for anything else. Whatever starts the
// program (the task start-up, the headless runs) hands out these two.
HINSTANCE ThisTask();
HINSTANCE OtherTask();

// The program's entry point, WinMain. The platform is handed it by whoever
// links the two together (the executable's main(), a test), so that nothing
// below the program names a symbol of the program's.
using ProgramEntry = decltype(&WinMain);

// Starts the program's task: keeps the arguments, settles the launch from
// them and the environment (launch.h), answers --help and --version,
// refuses wrong options and missing windows (exit code 2), starts the
// backend the launch chose, puts the folder layers of the program's folder
// in force (folder_layers.h), takes the single-copy lock (a line on standard
// error says why when none can be had) and calls entry with the
// command-line tail. Returns entry's result as the process's exit code;
// when a profile write failed, a line on standard error names the file and
// the reason, and a result of 0 becomes kSettingsNotSaved.
int TaskStartup(int argc, char** argv, ProgramEntry entry);

// The process's arguments (argv[0] first) as TaskStartup found them; empty
// before it ran. The display backend reads them.
const std::vector<std::string>& ProgramArguments();
void SetProgramArguments(int argc, char** argv);

}  // namespace platform

#endif
