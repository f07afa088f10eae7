// The task start-up: what runs before the program's WinMain and what it
// leaves behind for the rest of the platform.
#ifndef TOVIK_PLATFORM_KERNEL_STARTUP_H
#define TOVIK_PLATFORM_KERNEL_STARTUP_H

#include <string>
#include <vector>

namespace platform {

// The exit code of a run that ended well but for a profile write that
// failed (the program's own codes are 0, 1 and 2).
constexpr int kSettingsNotSaved = 3;

// Starts the program's task: keeps the arguments and the launch options,
// answers --help and --version, refuses wrong options and missing windows
// (exit code 2), puts the folder layers of the program's folder in force
// (folder_layers.h), takes the single-copy lock and calls WinMain with the
// command-line tail. Returns WinMain's result as the process's exit code;
// when a profile write failed, a line on standard error names the file and
// the reason, and a result of 0 becomes kSettingsNotSaved.
int TaskStartup(int argc, char** argv);

// The process's arguments (argv[0] first) as TaskStartup found them; empty
// before it ran. The display backend reads them.
const std::vector<std::string>& ProgramArguments();
void SetProgramArguments(int argc, char** argv);

}  // namespace platform

#endif
