// The options a user or a desktop's screen-saver daemon gives on the command
// line beside the program's own /s and /c switches: which window to draw
// into, which sequence to show, how to scale the picture. They are taken out
// of the command line before the program sees it, so the program's walk of
// its switches is the same with them as without them.
#ifndef TOVIK_PLATFORM_KERNEL_LAUNCH_OPTIONS_H
#define TOVIK_PLATFORM_KERNEL_LAUNCH_OPTIONS_H

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend_choice.h"
#include "platform/backend/screen_target.h"

namespace platform {

// One option: its name, its argument as the usage text shows it ("[WxH]":
// may be left out; empty: takes none) and what it does. Every option also
// answers to its name with one dash ("-sequence"), as XScreenSaver's hacks
// and its settings dialog write options.
struct OptionSpec {
    std::string_view flag;
    std::string_view argument;
    std::string_view help;
};

// Every option, in the order the usage text lists them.
std::span<const OptionSpec> OptionTable();
// The option's name in the daemons' style, with one dash.
std::string_view SingleDashName(const OptionSpec& option);

struct LaunchOptions {
    bool help = false;
    bool version = false;
    ScreenTarget target;                   // where the saver draws
    std::optional<BackendChoice> backend;  // --backend x11|wayland; empty: chosen
    std::optional<std::string> sequence;   // --sequence NAME
    // --home DIR: the folder read in place of the installed data.
    std::optional<std::string> home;
    bool noUser = false;  // --no-user: no user's folder over it
    // --each-monitor: a copy of the saver on every monitor; empty: as the
    // user's settings say (Monitors= of [Tovik] in tovik.ini).
    std::optional<bool> eachMonitor;
    // The command-line tail the program reads its switches from.
    std::string tail;
    // The first thing wrong with the options, as one line naming the option
    // and the value; empty when nothing is.
    std::string problem;
};

// Reads the arguments (argv[0] first) and the value of XSCREENSAVER_WINDOW
// (null when unset). A daemon's window, asked for by --root, --window-id,
// --window or XSCREENSAVER_WINDOW, makes a command line without a /s or /c
// switch run the saver, as daemons start savers without one.
LaunchOptions ParseLaunchOptions(const std::vector<std::string>& arguments,
                                 const char* daemonWindow);

// The options of this process as the kernel's profile reads see them (the
// sequence asked for); the defaults before TaskStartup sets them. Where the
// run draws, and on which display, is its launch's (launch.h).
const LaunchOptions& TheLaunchOptions();
void SetLaunchOptions(const LaunchOptions& options);

// An X window id written in decimal or as 0x-prefixed hexadecimal. X ids are
// 32-bit and never 0.
std::optional<unsigned long> ParseWindowId(std::string_view text);

// Whether the program's walk of the tail finds a /s or /c switch in it: a
// "-" or "/" followed by s, S, c or C.
bool TailHasModeSwitch(std::string_view tail);

// The text of --help, made from the option table.
std::string UsageText();
// The text of --version.
std::string VersionText();

}  // namespace platform

#endif
