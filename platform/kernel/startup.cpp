// The task start-up: it reads the launch options, answers --help and
// --version itself, and calls the program's entry with the rest of the
// command line.
#include "platform/kernel/startup.h"

#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/folder_layers.h"
#include "platform/kernel/instance_lock.h"
#include "platform/kernel/launch_options.h"
#include "platform/kernel/missing_data.h"
#include "platform/kernel/profile_write_failure.h"
#include "seqdata/data_layout.h"

namespace platform {

namespace {

// Exit code of a run that cannot start: the screen or window asked for
// cannot be used, or an option is wrong.
constexpr int kCannotStart = 2;

std::string DisplayName(const char* variable) {
    const char* value = std::getenv(variable);
    return std::string("display \"") + (value != nullptr ? value : "") + "\"";
}

// What the lock of these options stands for, in a user's words.
std::string TargetDescription(const LaunchOptions& options) {
    switch (options.target.kind) {
        case ScreenKind::Root:
            return "the root window of " + DisplayName("DISPLAY");
        case ScreenKind::DaemonWindow:
            return options.target.optionName + " " + options.target.optionText + " of " +
                   DisplayName("DISPLAY");
        default:
            break;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool onWayland = wayland != nullptr && *wayland != '\0';
    std::string display = DisplayName(onWayland ? "WAYLAND_DISPLAY" : "DISPLAY");
    if (options.target.kind == ScreenKind::Background) return "the background of " + display;
    return "the screen of " + display + " (the saver or its setup)";
}

// Monitors= of [Tovik] in the settings file beside the program's own
// Current=: "each" puts a sprite on every monitor, anything else one.
bool EachMonitorSetting(std::string modulePath) {
    std::replace(modulePath.begin(), modulePath.end(), '/', '\\');
    std::string file = modulePath.substr(0, modulePath.rfind('\\') + 1) + SettingsFileName;
    char value[16] = "";
    GetPrivateProfileString(SettingsSection, "Monitors", "", value, sizeof value, file.c_str());
    std::string word = value;
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "each";
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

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
    SetLaunchOptions(options);
    SetFolderLayers(ChosenFolderLayers(TheBackend().ModulePath(), options.home, !options.noUser));
    if (!options.eachMonitor) {
        options.eachMonitor = EachMonitorSetting(TheBackend().ModulePath());
        SetLaunchOptions(options);
    }
    ReportMissingData(true);
    // A window that is not there is said before anything starts, naming it:
    // the program itself could only say that no window opened.
    std::string missing = TheBackend().ScreenTargetProblem(options.target);
    if (!missing.empty()) {
        std::fprintf(stderr, "tovik: %s\n", missing.c_str());
        return kCannotStart;
    }
    // A lock that cannot be had at all says nothing about other copies: the
    // program runs as the only one.
    HINSTANCE previous = nullptr;
    if (std::optional<std::string> target = InstanceLockTarget(options)) {
        if (TakeInstanceLock(*target) == InstanceLock::HeldElsewhere) {
            previous = OtherTask();
            // The program ends at once and in silence; the user (or the
            // daemon's log of its hacks' output) learns why here.
            std::fprintf(stderr, "tovik: another copy of Tovik already runs on %s; this one ends\n",
                         TargetDescription(options).c_str());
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
