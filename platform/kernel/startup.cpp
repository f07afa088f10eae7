// The task start-up: it reads the launch options, answers --help and
// --version itself, and calls the program's entry with the rest of the
// command line.
#include "platform/kernel/startup.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/instance_lock.h"
#include "platform/kernel/launch_options.h"
#include "platform/kernel/profile_write_failure.h"

namespace platform {

namespace {

// Exit code of a run that cannot start: the screen or window asked for
// cannot be used, or an option is wrong.
constexpr int kCannotStart = 2;

}  // namespace

int TaskStartup(int argc, char** argv, ProgramEntry entry) {
    SetProgramArguments(argc, argv);
    LaunchOptions options =
        ParseLaunchOptions(ProgramArguments(), std::getenv("XSCREENSAVER_WINDOW"));
    if (options.help || options.version) {
        std::fputs((options.help ? UsageText() : VersionText()).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : kCannotStart;
    }
    if (!options.problem.empty()) {
        std::fprintf(stderr, "tovik: %s\n", options.problem.c_str());
        return kCannotStart;
    }
    SetLaunchOptions(options);
    SetFolderLayers(StandardFolderLayers(TheBackend().ModulePath()));
    // A window that is not there is said before anything starts, naming it:
    // the program itself could only say that no window opened.
    std::string missing = TheBackend().ScreenTargetProblem();
    if (!missing.empty()) {
        std::fprintf(stderr, "tovik: %s\n", missing.c_str());
        return kCannotStart;
    }
    // A lock that cannot be had at all says nothing about other copies: the
    // program runs as the only one.
    HINSTANCE previous = TakeInstanceLock() == InstanceLock::HeldElsewhere ? OtherTask() : nullptr;
    int result = entry(ThisTask(), previous, options.tail.data(), 1);
    // Settings the user chose but that never reached the disk are said so,
    // and a run that would otherwise have ended well ends with its own code.
    if (const auto failure = FirstProfileWriteFailure()) {
        std::fprintf(stderr, "tovik: the settings could not be saved to %s: %s\n",
                     failure->file.c_str(), failure->reason.c_str());
        if (result == 0) result = kSettingsNotSaved;
    }
    return result;
}

}  // namespace platform
