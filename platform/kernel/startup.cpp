// The task start-up: it reads the launch options, answers --help and
// --version itself, and calls the program's entry with the rest of the
// command line.
#include "platform/kernel/startup.h"

#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/ascii_case.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/instance_lock.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/launch.h"
#include "platform/kernel/launch_options.h"
#include "platform/kernel/missing_data.h"
#include "platform/kernel/profile_write_failure.h"
#include "seqdata/data_layout.h"

namespace platform {

namespace {

// Exit code of a run that cannot start: the screen or window asked for
// cannot be used, or an option is wrong.
constexpr int kCannotStart = 2;

// What the lock of this launch stands for, in a user's words.
std::string TargetDescription(const Launch& launch) {
    const ScreenTarget& target = launch.options.target;
    const std::string display = "display \"" + launch.display + "\"";
    switch (target.kind) {
        case ScreenKind::Root:
            return "the root window of " + display;
        case ScreenKind::DaemonWindow:
            return target.optionName + " " + target.optionText + " of " + display;
        case ScreenKind::Background:
            return "the background of " + display;
        default:
            return "the screen of " + display + " (the saver or its setup)";
    }
}

// The launch of this process: made once, at its start, and never destroyed,
// as the backend it is handed to refers to it to the process's very end.
Launch& ThisLaunch() {
    static auto* launch = new Launch;
    return *launch;
}

// Monitors= of [Tovik] in the settings file beside the program's own
// Current=: "each" puts a sprite on every monitor, anything else one.
bool EachMonitorSetting(std::string modulePath) {
    std::replace(modulePath.begin(), modulePath.end(), '/', '\\');
    std::string file = modulePath.substr(0, modulePath.rfind('\\') + 1) + SettingsFileName;
    char value[16] = "";
    GetPrivateProfileString(SettingsSection, "Monitors", "", value, sizeof value, file.c_str());
    return LowerAscii(value) == "each";
}

}  // namespace

int TaskStartup(int argc, char** argv, ProgramEntry entry) {
    SetProgramArguments(argc, argv);
    Launch& launch = ThisLaunch();
    launch = SettleLaunch(ProgramArguments(), ProcessEnvironment());
    LaunchOptions& options = launch.options;
    if (options.help || options.version) {
        std::fputs((options.help ? UsageText() : VersionText()).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : kCannotStart;
    }
    if (!options.problem.empty()) {
        std::fprintf(stderr, "tovik: %s\n", options.problem.c_str());
        return kCannotStart;
    }
    // A command line with nothing for the program to do runs nothing and
    // ends well, as the program's rule has it; a user at a terminal is told
    // how to ask for something.
    if (!TailHasModeSwitch(options.tail) && ::isatty(STDERR_FILENO))
        std::fputs(
            "tovik: nothing to do: /s runs the saver, /c sets it up; tovik --help tells more\n",
            stderr);
    if (options.home && !IsFolder(*options.home)) {
        std::fprintf(stderr, "tovik: --home %s is not a folder\n", options.home->c_str());
        return kCannotStart;
    }
    // The backend is the launch's from here on; the folders and the
    // monitors are settled before the program's entry opens anything.
    StartBackend(launch);
    SetLaunchOptions(options);
    launch.layers = ChosenFolderLayers(TheBackend().ModulePath(), options.home, !options.noUser);
    SetFolderLayers(launch.layers);
    if (!options.eachMonitor) {
        options.eachMonitor = EachMonitorSetting(TheBackend().ModulePath());
        SetLaunchOptions(options);
    }
    ReportMissingData(true);
    // A window that is not there is said before anything starts, naming it:
    // the program itself could only say that no window opened.
    std::string missing = TheBackend().ScreenTargetProblem();
    if (!missing.empty()) {
        std::fprintf(stderr, "tovik: %s\n", missing.c_str());
        return kCannotStart;
    }
    // A lock that cannot be had at all says nothing about other copies: the
    // program runs as the only one, and the user learns why.
    HINSTANCE previous = nullptr;
    if (launch.lockName) {
        std::string problem;
        InstanceLock lock = TakeInstanceLock(*launch.lockName, problem);
        if (lock == InstanceLock::HeldElsewhere) {
            previous = OtherTask();
            // The program ends at once and in silence; the user (or the
            // daemon's log of its hacks' output) learns why here.
            std::fprintf(stderr, "tovik: another copy of Tovik already runs on %s; this one ends\n",
                         TargetDescription(launch).c_str());
        } else if (lock == InstanceLock::Unavailable) {
            std::fprintf(stderr,
                         "tovik: no single-copy lock for %s (%s); this copy runs as the only "
                         "one\n",
                         TargetDescription(launch).c_str(), problem.c_str());
        }
    }
    int result = TheBackend().ExitCode(entry(ThisTask(), previous, options.tail.data(), 1));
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
