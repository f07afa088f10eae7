// tovik-gnome-idle: starts the Tovik screen saver when a GNOME session has
// been idle for a while, as swayidle does elsewhere.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "desktop/gnome/idle_starter.h"

namespace {

// Printed on stdout for --help and on stderr after a wrong command line. The range 1 to 86400 is
// also checked in main and the default of 240 is set in StarterOptions, so a change to either has
// to be made in both places.
const char* const Usage =
    "usage: tovik-gnome-idle [--after SECONDS] [--saver PROGRAM] [--autostart]\n"
    "\n"
    "Starts the Tovik screen saver (PROGRAM /s) each time the GNOME session has\n"
    "been idle for SECONDS, unless an application holds idleness off (a video\n"
    "playing) or GNOME has blanked or locked the screen itself. Any key, click\n"
    "or move ends the saver, as always; the next idle period starts it again.\n"
    "Runs until the session ends.\n"
    "\n"
    "  --after SECONDS  how long the session is idle first, 1 to 86400\n"
    "                   (default 240: before GNOME blanks the screen, after 300\n"
    "                   by default; Settings, Power, Screen Blank sets that)\n"
    "  --saver PROGRAM  the saver to run (default: tovik beside this program)\n"
    "  --autostart      have GNOME start tovik-gnome-idle, with these options, at\n"
    "                   each login (an entry in ~/.config/autostart), then exit\n"
    "  --help           this text\n"
    "\n"
    "Exit code: 0 the session ended (or SIGTERM), 2 no GNOME session or no\n"
    "saver to run, 3 a wrong command line or an entry that cannot be written.\n";

// Returns the exit code for a wrong command line, so that main can report and leave in one
// statement.
int Wrong(const std::string& message) {
    std::fprintf(stderr, "tovik-gnome-idle: %s\n\n%s", message.c_str(), Usage);
    return 3;
}

// This program's own path, links followed; empty when it cannot be told.
std::filesystem::path OwnPath() {
    std::error_code error;
    // The kernel keeps this link to the running executable, so the answer depends neither on
    // argv[0] nor on PATH. The error_code overload reports a failure without throwing.
    std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : own;
}

}  // namespace

int main(int argc, char** argv) {
    gnome::StarterOptions options;
    bool autostart = false;
    std::vector<std::string> given;  // the options an autostart entry repeats
    // Words are taken left to right: --help ends the program at once, but a wrong word before it
    // is reported first. --autostart only sets a flag, so options after it still reach the entry.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (word == "--autostart") {
            autostart = true;
        } else if (word == "--after" || word == "--saver") {
            if (i + 1 >= argc) return Wrong(word + " needs a value");
            const std::string value = argv[++i];
            if (word == "--after") {
                char* end = nullptr;
                const long seconds = std::strtol(value.c_str(), &end, 10);
                // strtol stops at the first character it cannot use, so "90s" leaves end at the
                // "s" and is refused. A number too large for long comes back as LONG_MAX or
                // LONG_MIN, which the range refuses too.
                if (value.empty() || *end != '\0' || seconds < 1 || seconds > 86400)
                    return Wrong("--after wants a number of seconds, 1 to 86400, not \"" + value +
                                 "\"");
                options.afterSeconds = static_cast<uint32_t>(seconds);
                // An option given twice is kept twice here, while options holds the last value;
                // reading the entry's arguments back in the same order gives the same result.
                given.insert(given.end(), {word, value});
            } else {
                std::error_code error;
                // Made absolute against the current folder, since a login may start the entry in
                // another one. PATH is not searched.
                const std::filesystem::path saver = std::filesystem::absolute(value, error);
                if (value.empty() || error) return Wrong("--saver wants a program's path");
                options.saver = saver.string();
                given.insert(given.end(), {word, options.saver});
            }
        } else {
            return Wrong("unknown option \"" + word + "\"");
        }
    }
    const std::filesystem::path own = OwnPath();
    // Comes before the default saver is filled in: without --saver the entry names none, and each
    // start looks beside the program again.
    if (autostart) {
        if (own.empty()) {
            std::fprintf(stderr, "tovik-gnome-idle: cannot tell where this program is\n");
            return 3;
        }
        std::string written, error;
        if (!gnome::WriteAutostart(own.string(), given, written, error)) {
            std::fprintf(stderr, "tovik-gnome-idle: %s\n", error.c_str());
            return 3;
        }
        std::printf(
            "GNOME starts tovik-gnome-idle at each login now (%s; remove the file to "
            "stop it)\n",
            written.c_str());
        return 0;
    }
    if (options.saver.empty()) {
        if (own.empty()) {
            std::fprintf(stderr,
                         "tovik-gnome-idle: cannot tell where this program is: give the "
                         "saver with --saver PROGRAM\n");
            return 2;
        }
        options.saver = (own.parent_path() / "tovik").string();
    }
    // A folder can pass the X_OK test, where it means permission to search, so the file type is
    // tested as well.
    if (!std::filesystem::is_regular_file(options.saver) ||
        access(options.saver.c_str(), X_OK) != 0) {
        std::fprintf(stderr,
                     "tovik-gnome-idle: no saver to run at \"%s\" (give one with --saver "
                     "PROGRAM)\n",
                     options.saver.c_str());
        return 2;
    }
    // Blocks in the main loop until the watch ends; its result becomes the exit code.
    return gnome::WatchIdle(options);
}
